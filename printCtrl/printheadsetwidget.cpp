/*
 * Edits the print-head settings in m_printCtrl->m_param in place: splicing, which of four heads
 * are activated and how many are used, the whole or per-head print direction, and per-head delays
 * in millimetres with their pulse equivalents. initWidgets sets the direction icons, loads the
 * stored values through the widgets so their slots run, and ends by clicking head 1's selector.
 * Per-head direction takes two paths: a selector click shows a head's stored code through
 * showHeadDirection, and a direction click writes it through setSelectedHeadDirection. Typed and
 * shifted delays all reach setHeadDelay.
 */
#include "printheadsetwidget.h"
#include "ui_printheadsetwidget.h"

#include "loadcheckbox.h"
#include "mymessagebox.h"
#include "printparameter.h"
#include "printtrace.h"
#include "tevraprintctrl.h"

#include <QIcon>

namespace {
// Heads are numbered 1 to HeadCount, and the lookup helpers index their arrays with head - 1.
constexpr int HeadCount = 4;

QIcon directionIcon(const QString &name)
{
    QIcon icon;
    // The black image shows while the button is unchecked, the white one while it is checked.
    icon.addFile(QStringLiteral(":/image/%1_black.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/image/%1_white.png").arg(name), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}
} // namespace

PrintHeadSetWidget::PrintHeadSetWidget(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PrintHeadSetWidget)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    // Closing the page frees it; the destructor then frees ui.
    setAttribute(Qt::WA_DeleteOnClose);
    initWidgets();
    ui->spliceCheckbox->setFocusPolicy(Qt::NoFocus);
}

PrintHeadSetWidget::~PrintHeadSetWidget()
{
    delete ui;
}

void PrintHeadSetWidget::initWidgets()
{
    const QSize directionIconSize(50, 88);
    const QList<QPair<QAbstractButton *, QString>> directionButtons {
        { ui->entireForwardBtn, QStringLiteral("forward") },
        { ui->entireReverseBtn, QStringLiteral("reverse") },
        { ui->entireInverseBtn, QStringLiteral("inverse") },
        { ui->entireRevInvBtn, QStringLiteral("revAndInv") },
        { ui->singleForwardBtn, QStringLiteral("forward") },
        { ui->singleReverseBtn, QStringLiteral("reverse") },
        { ui->singleInverseBtn, QStringLiteral("inverse") },
        { ui->singleRevInvBtn, QStringLiteral("revAndInv") },
    };
    // The entire and single buttons of one direction share its image pair.
    for (const auto &button : directionButtons) {
        button.first->setIcon(directionIcon(button.second));
        button.first->setIconSize(directionIconSize);
    }

    PrintParameter &param = m_printCtrl->m_param;
    // The splice slot runs with the stored value: with splicing stored on while isReciprocate is
    // set, it shows the message and writes isNozzleSplice back to false.
    loadCheckBox(ui->spliceCheckbox, param.isNozzleSplice);

    ui->addGlobalDelayBtn->setIcon(QIcon(QStringLiteral(":/image/plus.png")));
    ui->reduceGlobalDelayBtn->setIcon(QIcon(QStringLiteral(":/image/minus.png")));

    // Partly checked counts as ticked, so with no head activated the heads used end as all four.
    for (int head = 1; head <= HeadCount; ++head)
        activationBox(head)->setCheckState(Qt::PartiallyChecked);
    // Each box then moves from partly checked to its bit's state and emits, while boxes not yet
    // reached still count as ticked in updateNozzleNum. With bits 0b0101, head 4's slot finally
    // sees heads 1 and 3 ticked, so nozzleCount ends at 3.
    const quint8 activated = param.printHeadActivatedFlag;
    for (int head = 1; head <= HeadCount; ++head)
        activationBox(head)->setChecked((activated & (1 << (head - 1))) != 0);
    for (int head = 1; head <= HeadCount; ++head)
        activationBox(head)->setTristate(false);

    // Checked without a click, so printDirect is not rewritten; an unknown code leaves the entire
    // buttons as they were.
    switch (param.printDirect) {
    case Forward:
        ui->entireForwardBtn->setChecked(true);
        break;
    case Reverse:
        ui->entireReverseBtn->setChecked(true);
        break;
    case Inverse:
        ui->entireInverseBtn->setChecked(true);
        break;
    case ReverseAndInverse:
        ui->entireRevInvBtn->setChecked(true);
        break;
    default:
        break;
    }

    // A value that changes a box runs setHeadDelay, which also rewrites that head's pulse delay
    // from mmToPulses.
    ui->head1DelaySpinbox->setValue(param.HMRhead1PrintDelay);
    ui->head2DelaySpinbox->setValue(param.HMRhead2PrintDelay);
    ui->head3DelaySpinbox->setValue(param.HMRhead3PrintDelay);
    ui->head4DelaySpinbox->setValue(param.HMRhead4PrintDelay);
    ui->offsetDoubleSpin->setMinimumWidth(150);
    // Selects head 1 for the single-direction buttons and shows its stored direction.
    ui->singleHead1Btn->click();
}

QCheckBox *PrintHeadSetWidget::activationBox(int head) const
{
    QCheckBox *const boxes[HeadCount] = { ui->head1ActivatedCheckbox, ui->head2ActivatedCheckbox,
        ui->head3ActivatedCheckbox, ui->head4ActivatedCheckbox };
    // head must be 1 to HeadCount.
    return boxes[head - 1];
}

QAbstractButton *PrintHeadSetWidget::singleHeadButton(int head) const
{
    QAbstractButton *const buttons[HeadCount]
        = { ui->singleHead1Btn, ui->singleHead2Btn, ui->singleHead3Btn, ui->singleHead4Btn };
    return buttons[head - 1];
}

QDoubleSpinBox *PrintHeadSetWidget::delayBox(int head) const
{
    QDoubleSpinBox *const boxes[HeadCount]
        = { ui->head1DelaySpinbox, ui->head2DelaySpinbox, ui->head3DelaySpinbox, ui->head4DelaySpinbox };
    return boxes[head - 1];
}

void PrintHeadSetWidget::on_spliceCheckbox_stateChanged(int state)
{
    PrintParameter &param = m_printCtrl->m_param;
    if (state == Qt::Checked) {
        if (param.isReciprocate) {
            MyMessageBox::showMsg(tr("Cannot be used with 'Reciprocating printing'."), 10);
            // Runs this slot again with the unchecked state.
            ui->spliceCheckbox->setChecked(false);
            ui->spliceCheckbox->setCheckState(Qt::Unchecked);
            return;
        }
        param.isNozzleSplice = true;
        // With splicing on, the per-head direction row is hidden and the whole-direction widget is
        // shown; unticking reverses this.
        ui->singleHeadDirect->hide();
        ui->directWidget->show();
    } else if (state == Qt::Unchecked) {
        param.isNozzleSplice = false;
        ui->singleHeadDirect->show();
        ui->directWidget->hide();
    }
}

void PrintHeadSetWidget::setHeadActivated(int head, int state)
{
    quint8 &activated = m_printCtrl->m_param.printHeadActivatedFlag;
    // Head 3 gives bit 0x04.
    const quint8 bit = quint8(1 << (head - 1));
    if (state == Qt::Checked) {
        activated |= bit;
        // A head's selector button shows only while that head is ticked.
        singleHeadButton(head)->show();
    } else if (state == Qt::Unchecked) {
        activated &= quint8(~bit);
        singleHeadButton(head)->hide();
    }
    // This also runs for the partly checked state, which is how loading counts heads not yet
    // loaded.
    updateNozzleNum();
}

void PrintHeadSetWidget::on_head1ActivatedCheckbox_stateChanged(int state)
{
    setHeadActivated(1, state);
}

void PrintHeadSetWidget::on_head2ActivatedCheckbox_stateChanged(int state)
{
    setHeadActivated(2, state);
}

void PrintHeadSetWidget::on_head3ActivatedCheckbox_stateChanged(int state)
{
    setHeadActivated(3, state);
}

void PrintHeadSetWidget::on_head4ActivatedCheckbox_stateChanged(int state)
{
    setHeadActivated(4, state);
}

// The heads used run from head 1 up to the highest ticked (or partly checked) head, whether or not the heads
// between are ticked; with no head ticked they stay as they were.
void PrintHeadSetWidget::updateNozzleNum()
{
    static const quint8 masks[HeadCount] = { OneHeadMask, TwoHeadsMask, ThreeHeadsMask, FourHeadsMask };
    PrintParameter &param = m_printCtrl->m_param;
    for (int head = 1; head <= HeadCount; ++head) {
        // The loop does not stop early, so the highest head that is not unchecked wins: heads 1
        // and 3 ticked give nozzleCount 3 with ThreeHeadsMask.
        if (activationBox(head)->checkState() != Qt::Unchecked) {
            param.nozzleNum = masks[head - 1];
            param.nozzleCount = quint8(head);
        }
    }
}

void PrintHeadSetWidget::on_entireForwardBtn_clicked()
{
    m_printCtrl->m_param.printDirect = Forward;
}

void PrintHeadSetWidget::on_entireReverseBtn_clicked()
{
    m_printCtrl->m_param.printDirect = Reverse;
}

void PrintHeadSetWidget::on_entireInverseBtn_clicked()
{
    m_printCtrl->m_param.printDirect = Inverse;
}

void PrintHeadSetWidget::on_entireRevInvBtn_clicked()
{
    m_printCtrl->m_param.printDirect = ReverseAndInverse;
}

void PrintHeadSetWidget::on_singleHead1Btn_clicked()
{
    // Each head button only displays that head's direction; the write happens when a direction
    // button is clicked.
    showHeadDirection(m_printCtrl->m_param.nozzle1Dir);
}

void PrintHeadSetWidget::on_singleHead2Btn_clicked()
{
    showHeadDirection(m_printCtrl->m_param.nozzle2Dir);
}

void PrintHeadSetWidget::on_singleHead3Btn_clicked()
{
    showHeadDirection(m_printCtrl->m_param.nozzle3Dir);
}

void PrintHeadSetWidget::on_singleHead4Btn_clicked()
{
    showHeadDirection(m_printCtrl->m_param.nozzle4Dir);
}

// Shows a stored direction without writing it; a code no button carries shows as Forward.
void PrintHeadSetWidget::showHeadDirection(const quint8 code)
{
    switch (code) {
    case Reverse:
        ui->singleReverseBtn->setChecked(true);
        break;
    case Inverse:
        ui->singleInverseBtn->setChecked(true);
        break;
    case ReverseAndInverse:
        ui->singleRevInvBtn->setChecked(true);
        break;
    default:
        ui->singleForwardBtn->setChecked(true);
        break;
    }
}

void PrintHeadSetWidget::on_singleForwardBtn_clicked()
{
    setSelectedHeadDirection(Forward);
}

void PrintHeadSetWidget::on_singleReverseBtn_clicked()
{
    setSelectedHeadDirection(Reverse);
}

void PrintHeadSetWidget::on_singleInverseBtn_clicked()
{
    setSelectedHeadDirection(Inverse);
}

void PrintHeadSetWidget::on_singleRevInvBtn_clicked()
{
    setSelectedHeadDirection(ReverseAndInverse);
}

// The checked head button selects the field, even when the button is hidden.
void PrintHeadSetWidget::setSelectedHeadDirection(const int code)
{
    PrintParameter &param = m_printCtrl->m_param;
    quint8 *const directions[HeadCount]
        = { &param.nozzle1Dir, &param.nozzle2Dir, &param.nozzle3Dir, &param.nozzle4Dir };
    for (int head = 1; head <= HeadCount; ++head) {
        // The first checked selector picks the field; with none checked, nothing is written.
        if (singleHeadButton(head)->isChecked()) {
            *directions[head - 1] = quint8(code);
            return;
        }
    }
}

// The delay and its converted value are written together, so the two never disagree.
void PrintHeadSetWidget::setHeadDelay(int head, double mm)
{
    PrintParameter &param = m_printCtrl->m_param;
    // Converted once, before the switch, by the controller's mmToPulses.
    const int pulses = m_printCtrl->mmToPulses(mm);
    switch (head) {
    case 1:
        param.HMRhead1PrintDelay = mm;
        param.printHead1Delay = pulses;
        // Only head 1's pulse delay is logged.
        qCDebug(lcPrint) << "m_printHead1Delay:" << pulses;
        break;
    case 2:
        param.HMRhead2PrintDelay = mm;
        param.printHead2Delay = pulses;
        break;
    case 3:
        param.HMRhead3PrintDelay = mm;
        param.printHead3Delay = pulses;
        break;
    case 4:
        param.HMRhead4PrintDelay = mm;
        param.printHead4Delay = pulses;
        break;
    // Any other head number changes nothing.
    default:
        break;
    }
}

void PrintHeadSetWidget::on_head1DelaySpinbox_valueChanged(double mm)
{
    setHeadDelay(1, mm);
}

void PrintHeadSetWidget::on_head2DelaySpinbox_valueChanged(double mm)
{
    setHeadDelay(2, mm);
}

void PrintHeadSetWidget::on_head3DelaySpinbox_valueChanged(double mm)
{
    setHeadDelay(3, mm);
}

void PrintHeadSetWidget::on_head4DelaySpinbox_valueChanged(double mm)
{
    setHeadDelay(4, mm);
}

// Each box clamps and rounds the sum; a box whose shown value changes writes its head through its slot.
void PrintHeadSetWidget::shiftDelays(double offset)
{
    // For example, an offset of 2 on a box at 9 with a maximum of 10 shows and writes 10; a box
    // already at 10 does not change, so its slot does not run.
    for (int head = 1; head <= HeadCount; ++head)
        delayBox(head)->setValue(delayBox(head)->value() + offset);
}

void PrintHeadSetWidget::on_addGlobalDelayBtn_clicked()
{
    shiftDelays(ui->offsetDoubleSpin->value());
}

void PrintHeadSetWidget::on_reduceGlobalDelayBtn_clicked()
{
    // Reducing negates the same offset, so the boxes stop at their minimum.
    shiftDelays(-ui->offsetDoubleSpin->value());
}
