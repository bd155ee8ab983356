/*
 * Builds the Print Mode page from the controller's parameter record and writes every edit straight
 * back into it. setupUi connects the on_<object>_<signal> slots by name, so each setValue or
 * setChecked that changes a box also runs its slot. The mode check boxes police each other:
 * checking repeat print clicks the external-signal button and unchecks reciprocating print, and
 * checking reciprocating print unchecks repeat print. Each refuses with a message, and unchecks
 * itself, while a mode that excludes it is on. The counts of reciprocating prints live in the
 * program-wide maxForward and maxReverse, not in the record.
 */
#include "printmodesetwidget.h"
#include "ui_printmodesetwidget.h"

#include "loadcheckbox.h"
#include "mymessagebox.h"
#include "printparameter.h"
#include "tevraprintctrl.h"

#include <QIcon>
#include <QSignalBlocker>
#include <QToolTip>

#include <cmath>
#include <limits>

namespace {
// Trigger modes (PrintParameter::triggerMode).
constexpr quint8 ExternalSignalTrigger = 2;
constexpr quint8 AutoPrintTrigger = 3;

// A stored line speed cut to a whole number for its box; a value beyond int is taken at the int limit (the box
// clamps it further), one that is not a number as 0.
int wholeNumber(double value)
{
    // NaN compares false with both limits below, so it has to be caught first.
    if (std::isnan(value))
        return 0;
    // Example: 3e9 returns 2147483647. The cast is reached only strictly inside the range, where
    // it truncates toward zero: 30.9 gives 30 and -2.5 gives -2.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Shows the tool tip of box next to it at once, as hovering it would.
void showToolTipOf(QWidget *box)
{
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), box->toolTip(), box);
}
} // namespace

PrintModeSetWidget::PrintModeSetWidget(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PrintModeSetWidget)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    initWidgets();
    ui->encoderCheckBox->setFocusPolicy(Qt::NoFocus);
}

PrintModeSetWidget::~PrintModeSetWidget()
{
    delete ui;
}

void PrintModeSetWidget::initWidgets()
{
    PrintParameter &param = m_printCtrl->m_param;
    loadCheckBox(ui->encoderCheckBox, param.SyncIsEnable);

    loadCheckBox(ui->repeatPrintCheckbox, param.isRepeatPrint);

    // Any trigger code other than 3 shows the external-signal button. setChecked does not emit
    // clicked, so the stored code is left as it is rather than rewritten to 2.
    if (param.triggerMode == AutoPrintTrigger) {
        ui->autoBtn->setChecked(true);
        setAutoDelayVisible(true);
    } else {
        ui->EeyeBtn->setChecked(true);
        setAutoDelayVisible(false);
    }

    ui->encoderPulseSpinbox->setValue(param.encoderPPR);
    ui->encoderDiameterSpinbox->setValue(param.encoderDiameter);
    // If this changes the box, its slot stores the whole number, so a stored 30.9 can become 30 in
    // the record.
    ui->ProductionLineSpeedSpinBox->setValue(wholeNumber(param.productionLineSpeed));

    // The delay is set before the minimum. When HMRauto1 is then raised under the blocker, the box
    // may show the minimum while the record keeps the stored delay, because the clamp never
    // reaches the slot.
    ui->autoPrintDelaySpin->setValue(param.HMRautoPrintDelay);
    {
        const QSignalBlocker blocker(ui->autoPrintDelaySpin);
        ui->autoPrintDelaySpin->setMinimum(param.HMRauto1);
        ui->minAutoDelayLabel->setText(QString::number(param.HMRauto1, 'f', 2));
    }

    // Not blocked: a shown spacing raised to the new minimum is written back.
    ui->repeatIntervalSpin->setMinimum(param.HMRauto1);
    ui->repeatIntervalSpin->setValue(param.HMRrepeatInterval);

    const QIcon help(QStringLiteral(":/image/help.png"));
    for (QToolButton *button : { ui->help1ToolButton, ui->help2ToolButton }) {
        button->setIcon(help);
        button->setIconSize(QSize(32, 32));
    }

    loadCheckBox(ui->reciprocatePrintcheckBox, param.isReciprocate);

    ui->forwardDelaySpinBox->setValue(param.forwardDelay);
    ui->forwardPrintTimesSpinBox->setValue(maxForward);
    {
        const QSignalBlocker blocker(ui->forwardPrintIntervalSpinBox);
        ui->forwardPrintIntervalSpinBox->setMinimum(param.HMRauto1);
    }
    // Unlike the minimum, setValue is not blocked here. An interval below HMRauto1 is clamped and,
    // if that changes the box, stored at the minimum; the reverse interval is loaded the same way.
    ui->forwardPrintIntervalSpinBox->setValue(param.forwardInterval);

    ui->reverseDelaySpinBox->setValue(param.reverseDelay);
    ui->reversePrintTimesSpinBox->setValue(maxReverse);
    {
        const QSignalBlocker blocker(ui->reversePrintIntervalSpinBox);
        ui->reversePrintIntervalSpinBox->setMinimum(param.HMRauto1);
    }
    ui->reversePrintIntervalSpinBox->setValue(param.reverseInterval);

    ui->autoPrintDelaySpin->setStyleSheet(
        QStringLiteral("QDoubleSpinBox::up-button{height:0px;width:0px;}QDoubleSpinBox::down-button{height:0px;width:"
                       "0px;}"));
    ui->autoBtn->setMinimumWidth(150);
    ui->EeyeBtn->setMinimumWidth(150);
    ui->autoPrintDelaySpin->setMinimumWidth(150);
    ui->encoderDirectionWidget->hide();
}

void PrintModeSetWidget::setAutoDelayVisible(bool visible)
{
    ui->autoPrintDelaySpin->setVisible(visible);
    ui->minAutoDelayLabel->setVisible(visible);
    ui->autoPrintDelayLabel->setVisible(visible);
    ui->help1ToolButton->setVisible(visible);
}

void PrintModeSetWidget::setRepeatRowsVisible(bool visible)
{
    ui->repeatTimesLabel->setVisible(visible);
    ui->repeatSpin->setVisible(visible);
    ui->repeatIntervalLabel->setVisible(visible);
    ui->repeatIntervalSpin->setVisible(visible);
    ui->help2ToolButton->setVisible(visible);
}

void PrintModeSetWidget::on_autoBtn_clicked()
{
    // Unchecking repeat print below runs its slot with the unchecked state, which clears
    // isRepeatPrint and hides its rows.
    m_printCtrl->m_param.triggerMode = AutoPrintTrigger;
    setAutoDelayVisible(true);
    // Repeat print needs the external signal.
    ui->repeatPrintCheckbox->setChecked(false);
}

void PrintModeSetWidget::on_EeyeBtn_clicked()
{
    m_printCtrl->m_param.triggerMode = ExternalSignalTrigger;
    setAutoDelayVisible(false);
}

void PrintModeSetWidget::on_encoderCheckBox_stateChanged(int state)
{
    // The partly checked state passed through while loading is ignored; the slot acts on the real
    // state that follows.
    if (state == Qt::PartiallyChecked)
        return;
    const bool encoder = state == Qt::Checked;
    m_printCtrl->m_param.SyncIsEnable = encoder;
    // Encoder on shows the pulses and diameter, encoder off the line speed: these are the values
    // mmToPulses uses in each case.
    ui->encoderPulseLabel->setVisible(encoder);
    ui->encoderPulseSpinbox->setVisible(encoder);
    ui->encoderDiameterLabel->setVisible(encoder);
    ui->encoderDiameterSpinbox->setVisible(encoder);
    ui->produtionLineSpeedLabel->setVisible(!encoder);
    ui->ProductionLineSpeedSpinBox->setVisible(!encoder);
}

void PrintModeSetWidget::on_repeatPrintCheckbox_stateChanged(int state)
{
    PrintParameter &param = m_printCtrl->m_param;
    // Refused while reciprocating print is on. setChecked(false) re-enters this slot as unchecked,
    // which clears isRepeatPrint and hides the rows.
    if (state == Qt::Checked && param.isReciprocate) {
        MyMessageBox::showMsg(tr("Cannot be used with 'Reciprocating printing'."), 10);
        // Runs this slot again with the unchecked state.
        ui->repeatPrintCheckbox->setChecked(false);
        ui->repeatPrintCheckbox->setCheckState(Qt::Unchecked);
        return;
    }
    if (state == Qt::Checked) {
        param.isRepeatPrint = true;
        setRepeatRowsVisible(true);
        // click() emits clicked, so the trigger switches to the external signal through its slot.
        // Unchecking reciprocating print runs that slot, which hides its tab and clears
        // isReciprocate.
        ui->EeyeBtn->click();
        ui->reciprocatePrintcheckBox->setChecked(false);
    } else if (state == Qt::Unchecked) {
        param.isRepeatPrint = false;
        setRepeatRowsVisible(false);
    }
    // Runs for every state, the partly checked one included, so the boxes always show the record.
    // The interval box may clamp to HMRauto1 and write that value back.
    ui->repeatSpin->setValue(param.maxRepeatNum);
    ui->repeatIntervalSpin->setValue(param.HMRrepeatInterval);
}

void PrintModeSetWidget::on_reciprocatePrintcheckBox_stateChanged(int state)
{
    PrintParameter &param = m_printCtrl->m_param;
    if (state == Qt::Checked) {
        if (param.isRepeatPrint || param.isNozzleSplice) {
            MyMessageBox::showMsg(tr("Cannot be used with 'Repeat printing' or 'Stitching'."), 10);
            // Runs this slot again with the unchecked state.
            ui->reciprocatePrintcheckBox->setChecked(false);
            ui->reciprocatePrintcheckBox->setCheckState(Qt::Unchecked);
            return;
        }
        // isRepeatPrint is already false here, so unchecking repeat print below at most hides its
        // rows.
        ui->reciprocatePrintTabWidget->show();
        param.isReciprocate = true;
        ui->repeatPrintCheckbox->setChecked(false);
    } else if (state == Qt::Unchecked) {
        ui->reciprocatePrintTabWidget->hide();
        param.isReciprocate = false;
    }
}

void PrintModeSetWidget::on_autoPrintDelaySpin_valueChanged(double value)
{
    m_printCtrl->m_param.HMRautoPrintDelay = value;
}

void PrintModeSetWidget::on_encoderPulseSpinbox_valueChanged(int value)
{
    m_printCtrl->m_param.encoderPPR = value;
}

void PrintModeSetWidget::on_encoderDiameterSpinbox_valueChanged(int value)
{
    m_printCtrl->m_param.encoderDiameter = value;
}

void PrintModeSetWidget::on_ProductionLineSpeedSpinBox_valueChanged(int value)
{
    m_printCtrl->m_param.productionLineSpeed = value;
}

void PrintModeSetWidget::on_repeatSpin_valueChanged(int value)
{
    // The record holds a quint8, so a value above 255 keeps only its low 8 bits (256 becomes 0).
    // maxForward and maxReverse narrow the same way.
    m_printCtrl->m_param.maxRepeatNum = quint8(value);
}

void PrintModeSetWidget::on_repeatIntervalSpin_valueChanged(double value)
{
    m_printCtrl->m_param.HMRrepeatInterval = value;
}

void PrintModeSetWidget::on_forwardDelaySpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.forwardDelay = value;
}

void PrintModeSetWidget::on_reverseDelaySpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.reverseDelay = value;
}

void PrintModeSetWidget::on_forwardPrintIntervalSpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.forwardInterval = value;
}

void PrintModeSetWidget::on_reversePrintIntervalSpinBox_valueChanged(double value)
{
    m_printCtrl->m_param.reverseInterval = value;
}

void PrintModeSetWidget::on_forwardPrintTimesSpinBox_valueChanged(int value)
{
    maxForward = quint8(value);
}

void PrintModeSetWidget::on_reversePrintTimesSpinBox_valueChanged(int value)
{
    maxReverse = quint8(value);
}

void PrintModeSetWidget::on_help1ToolButton_clicked()
{
    showToolTipOf(ui->autoPrintDelaySpin);
}

void PrintModeSetWidget::on_help2ToolButton_clicked()
{
    showToolTipOf(ui->repeatIntervalSpin);
}
