/*
 * Ties the page's eight spin boxes to the global required levels through levelBoxes(), so
 * initWidgets(), the value-changed slots and saveSettings() all walk the same pairs. The
 * constructor fills the widgets from the globals, then applyUserLevel() shows the level boxes and
 * enables the password fields only at level 2. Each spin-box change writes its global at once.
 * saveSettings() takes the shown values again, hashes any typed password and writes both settings
 * groups. The two check boxes set the main window's flags directly.
 */
#include "accesslevelset.h"
#include "ui_accesslevelset.h"

#include "accesslevel.h"
#include "passwordhash.h"
#include "printparameter.h"

AccessLevelSet::AccessLevelSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AccessLevelSet)
{
    ui->setupUi(this);
    initWidgets();
    setAttribute(Qt::WA_DeleteOnClose);
    applyUserLevel();
}

AccessLevelSet::~AccessLevelSet()
{
    delete ui;
}

QList<QPair<QSpinBox *, int *>> AccessLevelSet::levelBoxes() const
{
    return {
        { ui->manageJobSpin, &manageJobLevel },
        { ui->PrintModeSpin, &printModeLevel },
        { ui->EditSpin, &editLevel },
        { ui->counterSetSpin, &counterSetLevel },
        { ui->configSpin, &configLevel },
        { ui->dateTimeSpin, &dateTimeLevel },
        { ui->SetLanguageSpin, &languageLevel },
        { ui->networkSpinBox, &networkSetLevel },
    };
}

void AccessLevelSet::initWidgets()
{
    // A stored level outside 0 to 2 is shown clamped; from here on the shown value is the required level.
    for (const auto &box : levelBoxes()) {
        // setValue fires the matching slot only when the shown value changes. Reading the value
        // back also covers a clamped value equal to what the box already shows. For example, a
        // stored 5 in a box already at 2 fires nothing but still stores 2.
        box.first->setValue(*box.second);
        *box.second = box.first->value();
    }
    // The stored hashes are never shown. A field left empty keeps the stored password in
    // saveSettings().
    ui->levle1lineEdit->clear();
    ui->level2lineEdit->clear();
    ui->showInkLevelCheckBox->setChecked(showInkLevel);
    ui->showRemainingTimesCheckBox->setChecked(showRemainingTimes);
}

void AccessLevelSet::applyUserLevel()
{
    const bool administrator = currentUserLevel == 2;
    ui->levelManage->setVisible(administrator);
    ui->levle1lineEdit->setEnabled(administrator);
    ui->level2lineEdit->setEnabled(administrator);
}

void AccessLevelSet::saveSettings()
{
    // The slots have already set each level; reading them again also stores a shown value that
    // never signalled.
    for (const auto &box : levelBoxes())
        *box.second = box.first->value();
    // Hashed here, whatever the text looks like: a typed password is never kept in the clear.
    if (!ui->levle1lineEdit->text().isEmpty())
        level1Passwd = PasswordHash::hash(ui->levle1lineEdit->text());
    if (!ui->level2lineEdit->text().isEmpty())
        level2Passwd = PasswordHash::hash(ui->level2lineEdit->text());
    saveAccessLevels();
}

void AccessLevelSet::on_manageJobSpin_valueChanged(int value)
{
    manageJobLevel = value;
}

void AccessLevelSet::on_PrintModeSpin_valueChanged(int value)
{
    printModeLevel = value;
}

void AccessLevelSet::on_EditSpin_valueChanged(int value)
{
    editLevel = value;
}

void AccessLevelSet::on_counterSetSpin_valueChanged(int value)
{
    counterSetLevel = value;
}

void AccessLevelSet::on_configSpin_valueChanged(int value)
{
    configLevel = value;
}

void AccessLevelSet::on_dateTimeSpin_valueChanged(int value)
{
    dateTimeLevel = value;
}

void AccessLevelSet::on_SetLanguageSpin_valueChanged(int value)
{
    languageLevel = value;
}

void AccessLevelSet::on_networkSpinBox_valueChanged(int value)
{
    networkSetLevel = value;
}

void AccessLevelSet::on_showInkLevelCheckBox_stateChanged(int state)
{
    if (state != Qt::PartiallyChecked)
        setShowInkLevel(state == Qt::Checked);
}

void AccessLevelSet::on_showRemainingTimesCheckBox_stateChanged(int state)
{
    if (state != Qt::PartiallyChecked)
        showRemainingTimes = state == Qt::Checked;
}
