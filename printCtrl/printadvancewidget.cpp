/*
 * Edits the UV lamp, signal shielding, trigger-and-continue and gray settings, and each slot
 * writes its field straight into m_printCtrl->m_param. initWidgets loads the check boxes through
 * loadCheckBox, so their slots set the visibility of the dependent rows. It also bounds the
 * shielding distance below by HMRauto1 before loading it.
 */
#include "printadvancewidget.h"
#include "ui_printadvancewidget.h"

#include "loadcheckbox.h"
#include "printparameter.h"
#include "tevraprintctrl.h"

#include <QSignalBlocker>

PrintAdvanceWidget::PrintAdvanceWidget(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PrintAdvanceWidget)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    initWidgets();
}

PrintAdvanceWidget::~PrintAdvanceWidget()
{
    delete ui;
}

void PrintAdvanceWidget::initWidgets()
{
    const PrintParameter &param = m_printCtrl->m_param;
    loadCheckBox(ui->UVlightcheckBox, param.useUVLamp);
    ui->UVdelaySpin->setValue(param.delayForUVLamp);
    ui->UVdurationSpin->setValue(param.durationForUVLamp);
    loadCheckBox(ui->signalShieldingCheckBox, param.isSignalShielding);
    {
        // Blocked while the minimum rises, because clamping would emit valueChanged and write a
        // clamped distance into m_param before the stored one is loaded.
        const QSignalBlocker blocker(ui->signalShieldingSpinBox);
        ui->signalShieldingSpinBox->setMinimum(param.HMRauto1);
    }
    // Set after the minimum, so a stored distance below HMRauto1 shows as HMRauto1; m_param is
    // rewritten only if this changes the box's value.
    ui->signalShieldingSpinBox->setValue(param.HMRsignalShieldingDistance);
    loadCheckBox(ui->triggerContinuePrintcheckbox, param.isTriggerContinuePrint);
    // Hidden rows are still loaded, so their slots have run with the stored values.
    ui->triggerContinuePrintWidget->hide();
    ui->graySpinBox->setValue(param.printGray);
    ui->grayWidget->hide();
}

void PrintAdvanceWidget::on_UVlightcheckBox_stateChanged(int state)
{
    if (state == Qt::PartiallyChecked)
        return;
    const bool on = state == Qt::Checked;
    ui->UVdelayLabel->setVisible(on);
    ui->UVdelaySpin->setVisible(on);
    ui->UVdurationLabel->setVisible(on);
    ui->UVdurationSpin->setVisible(on);
    m_printCtrl->m_param.useUVLamp = on;
}

void PrintAdvanceWidget::on_UVdelaySpin_valueChanged(int value)
{
    m_printCtrl->m_param.delayForUVLamp = value;
}

void PrintAdvanceWidget::on_UVdurationSpin_valueChanged(int value)
{
    m_printCtrl->m_param.durationForUVLamp = value;
}

void PrintAdvanceWidget::on_signalShieldingCheckBox_stateChanged(int state)
{
    if (state == Qt::PartiallyChecked)
        return;
    const bool on = state == Qt::Checked;
    ui->signalShieldingSpinBox->setVisible(on);
    m_printCtrl->m_param.isSignalShielding = on;
}

void PrintAdvanceWidget::on_signalShieldingSpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.HMRsignalShieldingDistance = value;
}

void PrintAdvanceWidget::on_triggerContinuePrintcheckbox_stateChanged(int state)
{
    if (state != Qt::PartiallyChecked)
        m_printCtrl->m_param.isTriggerContinuePrint = state == Qt::Checked;
}

void PrintAdvanceWidget::on_graySpinBox_valueChanged(int value)
{
    m_printCtrl->m_param.printGray = quint8(value);
}
