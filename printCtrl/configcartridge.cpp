/*
 * Builds the cartridge settings page over the print controller's parameters and writes each widget
 * change straight into m_printCtrl->m_param. The constructor loads the widgets first, so the value
 * and state slots run with the stored values, then hides the preheat, screen-off and auto-turn-off
 * rows. Access is gated twice: the page is disabled at once when the level is missing, and
 * checkAccessLevel runs one second later from a single-shot timer.
 */
#include "configcartridge.h"
#include "ui_configcartridge.h"

#include "accesslevel.h"
#include "loadcheckbox.h"
#include "mymessagebox.h"
#include "pagegate.h"
#include "tevraprintctrl.h"

#include <QTimer>

namespace {
constexpr int GateDelayMs = 1000;
}

ConfigCartridge::ConfigCartridge(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ConfigCartridge)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    // Closing the page frees it; the destructor then frees ui.
    setAttribute(Qt::WA_DeleteOnClose);
    // A setValue that changes a box emits valueChanged, and its slot writes the same value back
    // into m_param.
    initWidgets();
    ui->preheatedModuleWidget->hide();
    // Closed at once, so that nothing can be changed before the delayed gate tells the user why.
    if (!hasAccessLevel(configLevel))
        setEnabled(false);
    // The timer is bound to this widget, so a page deleted within the second never runs the check.
    QTimer::singleShot(GateDelayMs, this, &ConfigCartridge::checkAccessLevel);
    ui->beepCheckBox->setFocusPolicy(Qt::NoFocus);
    ui->turnOffScreenWidget->hide();
    ui->autoTurnOffPrint->hide();
}

ConfigCartridge::~ConfigCartridge()
{
    delete ui;
}

void ConfigCartridge::initWidgets()
{
    const PrintParameter &param = m_printCtrl->m_param;
    ui->doubleSpinBox_printVol->setValue(param.printVol);
    ui->doubleSpinBox_printPulse->setValue(param.printPulse);
    loadCheckBox(ui->autojetCheckBox, param.isAutoJet);
    ui->autojetIntervalSpinBox->setValue(param.autojetInterval);
    ui->autojetQuantitySpinBox->setValue(param.autojetQuantity);
    loadCheckBox(ui->beepCheckBox, param.isSound);
}

void ConfigCartridge::checkAccessLevel()
{
    if (!applyAccessGate({ this }, configLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void ConfigCartridge::on_doubleSpinBox_printVol_valueChanged(double value)
{
    m_printCtrl->m_param.printVol = value;
}

void ConfigCartridge::on_doubleSpinBox_printPulse_valueChanged(double value)
{
    m_printCtrl->m_param.printPulse = value;
}

void ConfigCartridge::on_autojetCheckBox_stateChanged(int state)
{
    // The partly checked state appears only in loadCheckBox's first step; the setChecked after it
    // brings the real state.
    if (state == Qt::PartiallyChecked)
        return;
    const bool on = state == Qt::Checked;
    m_printCtrl->m_param.isAutoJet = on;
    ui->intervalLabel->setVisible(on);
    ui->autojetIntervalSpinBox->setVisible(on);
    ui->quantityLabel->setVisible(on);
    ui->autojetQuantitySpinBox->setVisible(on);
}

void ConfigCartridge::on_autojetIntervalSpinBox_valueChanged(int value)
{
    m_printCtrl->m_param.autojetInterval = value;
}

void ConfigCartridge::on_autojetQuantitySpinBox_valueChanged(int value)
{
    // Stored as quint8, so only box values from 0 to 255 survive unchanged.
    m_printCtrl->m_param.autojetQuantity = quint8(value);
}

void ConfigCartridge::on_beepCheckBox_stateChanged(int state)
{
    if (state != Qt::PartiallyChecked)
        m_printCtrl->m_param.isSound = state == Qt::Checked;
}

// The clean button and the alarm value have no effect on this printer.
void ConfigCartridge::on_cleanToolButton_pressed() { }

void ConfigCartridge::on_cleanToolButton_released() { }

void ConfigCartridge::on_alarmValueSpinBox_valueChanged(int value)
{
    Q_UNUSED(value)
}
