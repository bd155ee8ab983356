#include "customedateset.h"
#include "ui_customedateset.h"

#include "customdate.h"
#include "inputcontext.h"

#include <QLineEdit>

namespace {

QList<QLineEdit *> weekEdits(Ui::CustomeDateSet *ui)
{
    return { ui->week1lineEdit, ui->week2lineEdit, ui->week3lineEdit, ui->week4lineEdit, ui->week5lineEdit,
        ui->week6lineEdit, ui->week7lineEdit };
}

QList<QLineEdit *> monthEdits(Ui::CustomeDateSet *ui)
{
    return { ui->month1lineEdit, ui->month2lineEdit, ui->month3lineEdit, ui->month4lineEdit, ui->month5lineEdit,
        ui->month6lineEdit, ui->month7lineEdit, ui->month8lineEdit, ui->month9lineEdit, ui->month10lineEdit,
        ui->month11lineEdit, ui->month12lineEdit };
}

} // namespace

CustomeDateSet::CustomeDateSet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CustomeDateSet)
{
    ui->setupUi(this);
    loadDateNames();
}

CustomeDateSet::~CustomeDateSet()
{
    delete ui;
}

void CustomeDateSet::storeDateNames()
{
    // Stored when the menu is left, by a button that takes no focus: a word still being composed ends in its field.
    InputContext::instance()->endCompositionWithin(this);
    const QList<QLineEdit *> weeks = weekEdits(ui);
    for (int day = 1; day <= weeks.size(); ++day)
        setCustomWeekName(day, weeks.at(day - 1)->text());
    const QList<QLineEdit *> months = monthEdits(ui);
    for (int month = 1; month <= months.size(); ++month)
        setCustomMonthName(month, months.at(month - 1)->text());
}

void CustomeDateSet::on_timeOffsetCheckbox_stateChanged(int state)
{
    if (state == Qt::PartiallyChecked)
        return;
    isTimeOffset = state == Qt::Checked;
    ui->timeOffsetSpinbox->setVisible(isTimeOffset);
}

void CustomeDateSet::on_timeOffsetSpinbox_valueChanged(int value)
{
    timeOffsetValue = value;
}

void CustomeDateSet::loadDateNames()
{
    const QList<QLineEdit *> weeks = weekEdits(ui);
    for (int day = 1; day <= weeks.size(); ++day)
        weeks.at(day - 1)->setText(getCustomWeekName(day));
    const QList<QLineEdit *> months = monthEdits(ui);
    for (int month = 1; month <= months.size(); ++month)
        months.at(month - 1)->setText(getCustomMonthName(month));

    // An offset outside the box's hours is clamped; the clamped hours are the ones that apply from now on, even
    // when the box already showed them and so reported no change.
    ui->timeOffsetSpinbox->setValue(timeOffsetValue);
    if (timeOffsetValue != ui->timeOffsetSpinbox->value())
        on_timeOffsetSpinbox_valueChanged(ui->timeOffsetSpinbox->value());

    // Through the third state, so that the state always changes and the slot shows or hides the hours.
    ui->timeOffsetCheckbox->setCheckState(Qt::PartiallyChecked);
    ui->timeOffsetCheckbox->setCheckState(isTimeOffset ? Qt::Checked : Qt::Unchecked);
    ui->timeOffsetCheckbox->setTristate(false);
}
