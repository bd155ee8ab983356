/*
 * Hosts the print settings dialog: a navigation column of four page buttons beside a stacked area.
 * Each page is built on first use and, except the Advance page, reloaded from the controller's
 * record every time it is shown. A snapshot of the logged fields is taken before the first page
 * loads. On exit the controller is asked to save, the nozzle mask is announced, and the
 * differences from the snapshot are written to the parameter log and reported through
 * needFreshData. The dialog then closes.
 */
#include "printsetwidget.h"
#include "ui_printsetwidget.h"

#include "accesslevel.h"
#include "mylog.h"
#include "mymessagebox.h"
#include "pagegate.h"
#include "parameterwidget.h"
#include "printadvancewidget.h"
#include "printheadsetwidget.h"
#include "printmodesetwidget.h"
#include "printparameter.h"
#include "styledbackground.h"
#include "tevraprintctrl.h"

namespace {
constexpr int NavigationWidth = 220;

QIcon twoStateIcon(const QString &name)
{
    // On, the state of a checked page button, uses the black image and Off the gray one, e.g.
    // :/image/head_black.png.
    QIcon icon;
    icon.addFile(QStringLiteral(":/image/%1_black.png").arg(name), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/image/%1_gray.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

// Log lines of the direction codes 0 to 3, for all heads and for each head.
const char *const PrintDirectionLines[4] = {
    QT_TRANSLATE_NOOP("PrintSetWidget", "Change the print direction to Forward."),
    QT_TRANSLATE_NOOP("PrintSetWidget", "Change the print direction to Reverse."),
    QT_TRANSLATE_NOOP("PrintSetWidget", "Change the print direction to Inverse."),
    QT_TRANSLATE_NOOP("PrintSetWidget", "Change the print direction to ReverseAndInverse."),
};
// Both tables are indexed by direction code, and this one first by head - 1. QT_TRANSLATE_NOOP
// only marks the texts; tr() in the same PrintSetWidget context translates them when they are
// logged.
const char *const HeadDirectionLines[4][4] = {
    {
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 1 print direction to Forward."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 1 print direction to Reverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 1 print direction to Inverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 1 print direction to ReverseAndInverse."),
    },
    {
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 2 print direction to Forward."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 2 print direction to Reverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 2 print direction to Inverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 2 print direction to ReverseAndInverse."),
    },
    {
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 3 print direction to Forward."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 3 print direction to Reverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 3 print direction to Inverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 3 print direction to ReverseAndInverse."),
    },
    {
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 4 print direction to Forward."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 4 print direction to Reverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 4 print direction to Inverse."),
        QT_TRANSLATE_NOOP("PrintSetWidget", "Change the head 4 print direction to ReverseAndInverse."),
    },
};

void writeParameterLog(const QString &line)
{
    MyLog::writeLog(line, ParameterModify);
}
} // namespace

PrintSetWidget::PrintSetWidget(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PrintSetWidget)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    initIcons();
    // Taken before any page loads, so values a page writes back while loading (a clamped box, for
    // example) count as changes on exit.
    takeSnapshot();
    // click() emits clicked, so the Parameter page is built and shown through its slot.
    ui->parameterBtn->click();
    checkAccessLevel();
}

PrintSetWidget::~PrintSetWidget()
{
    delete ui;
}

void PrintSetWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void PrintSetWidget::initIcons()
{
    const QSize iconSize(32, 32);
    ui->exitBtn->setIcon(QIcon(QStringLiteral(":/image/close.png")));
    ui->exitBtn->setIconSize(iconSize);
    const QList<QPair<QToolButton *, QString>> pageButtons {
        { ui->parameterBtn, QStringLiteral("parameter") },
        { ui->printHeadBtn, QStringLiteral("head") },
        { ui->printModeBtn, QStringLiteral("mode") },
        { ui->adavanceBtn, QStringLiteral("printAdvance") },
    };
    for (const auto &button : pageButtons) {
        button.first->setIcon(twoStateIcon(button.second));
        button.first->setIconSize(iconSize);
    }
    setFocusPolicy(Qt::ClickFocus);
    ui->navigationWidget->setFixedWidth(NavigationWidth);
    // Fills the parent when there is one.
    if (parentWidget())
        resize(parentWidget()->size());
}

void PrintSetWidget::takeSnapshot()
{
    const PrintParameter &param = m_printCtrl->m_param;
    // Only the fields logChanges compares are kept; the head directions go to an array indexed by
    // head - 1.
    m_snapshot.nozzleNum = param.nozzleNum;
    m_snapshot.printDirect = param.printDirect;
    m_snapshot.dpi = param.dpi;
    m_snapshot.isNozzleSplice = param.isNozzleSplice;
    m_snapshot.nozzleDir[0] = param.nozzle1Dir;
    m_snapshot.nozzleDir[1] = param.nozzle2Dir;
    m_snapshot.nozzleDir[2] = param.nozzle3Dir;
    m_snapshot.nozzleDir[3] = param.nozzle4Dir;
    m_snapshot.SyncIsEnable = param.SyncIsEnable;
    m_snapshot.encoderPPR = param.encoderPPR;
    m_snapshot.encoderDiameter = param.encoderDiameter;
    m_snapshot.productionLineSpeed = param.productionLineSpeed;
}

// Only the page area is guarded: the navigation and the exit (which saves and reports) stay usable.
void PrintSetWidget::checkAccessLevel()
{
    if (!applyAccessGate({ ui->stackedWidget }, printModeLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void PrintSetWidget::showPage(QWidget *page)
{
    // Each page is added once, which reparents it into the stack; later clicks only switch to it.
    if (ui->stackedWidget->indexOf(page) < 0)
        ui->stackedWidget->addWidget(page);
    ui->stackedWidget->setCurrentWidget(page);
}

void PrintSetWidget::on_parameterBtn_clicked()
{
    // Built on the first click and then kept. initWidgets reloads it each time, so edits made on
    // another page show up here.
    if (!m_parameterWidget)
        m_parameterWidget = new ParameterWidget(m_printCtrl, this);
    showPage(m_parameterWidget);
    m_parameterWidget->initWidgets();
}

void PrintSetWidget::on_printHeadBtn_clicked()
{
    if (!m_printHeadWidget)
        m_printHeadWidget = new PrintHeadSetWidget(m_printCtrl, this);
    showPage(m_printHeadWidget);
    m_printHeadWidget->initWidgets();
}

void PrintSetWidget::on_printModeBtn_clicked()
{
    if (!m_printModeWidget)
        m_printModeWidget = new PrintModeSetWidget(m_printCtrl, this);
    showPage(m_printModeWidget);
    m_printModeWidget->initWidgets();
}

// The Advance page loads its values only when it is built.
void PrintSetWidget::on_adavanceBtn_clicked()
{
    if (!m_advanceWidget)
        m_advanceWidget = new PrintAdvanceWidget(m_printCtrl, this);
    showPage(m_advanceWidget);
}

void PrintSetWidget::on_exitBtn_clicked()
{
    // The parameters stay in use either way; not on the disk, they would be gone after the next power-off.
    if (!m_printCtrl->savePrintSettings())
        MyMessageBox::showMsg(tr("The settings could not be stored."), 10);
    // Announced on every exit, changed or not.
    emit sendNozzleNum(m_printCtrl->m_param.nozzleNum);
    // Compared after the save, against the snapshot taken at construction.
    const bool changed = logChanges();
    emit needFreshData(changed);
    // WA_DeleteOnClose makes closing delete the dialog and its pages, so nothing may touch this
    // afterwards.
    close();
}

bool PrintSetWidget::logChanges() const
{
    const PrintParameter &param = m_printCtrl->m_param;
    bool changed = false;

    // A DPI change always counts, but only 150, 200, 300 and 600 have log lines. Other codes, 1200
    // (510) among them, are counted without a line.
    if (param.dpi != m_snapshot.dpi) {
        changed = true;
        if (needLog) {
            switch (param.dpi) {
            case Dpi150:
                writeParameterLog(tr("Change DPI to 150."));
                break;
            case Dpi200:
                writeParameterLog(tr("Change DPI to 200."));
                break;
            case Dpi300:
                writeParameterLog(tr("Change DPI to 300."));
                break;
            case Dpi600:
                writeParameterLog(tr("Change DPI to 600."));
                break;
            default:
                break;
            }
        }
    }

    if (param.nozzleNum != m_snapshot.nozzleNum) {
        changed = true;
        const quint8 mask = param.nozzleNum;
        // Only the masks 1, 3, 7 and 15 are logged by number; mask 5 counts as a change without a
        // line.
        const bool known
            = mask == OneHeadMask || mask == TwoHeadsMask || mask == ThreeHeadsMask || mask == FourHeadsMask;
        if (needLog && known)
            writeParameterLog(tr("Change the print head parameter to %1.").arg(mask));
    }

    if (param.printDirect != m_snapshot.printDirect) {
        changed = true;
        // Codes above 3 have no text in the table, so they count as changes but are not logged.
        // The per-head loop below does the same.
        if (needLog && param.printDirect <= ReverseAndInverse)
            writeParameterLog(tr(PrintDirectionLines[param.printDirect]));
    }

    if (param.isNozzleSplice != m_snapshot.isNozzleSplice) {
        changed = true;
        if (needLog)
            writeParameterLog(param.isNozzleSplice ? tr("Splicing is on.") : tr("Splicing is off."));
    }

    const quint8 directions[4] = { param.nozzle1Dir, param.nozzle2Dir, param.nozzle3Dir, param.nozzle4Dir };
    for (int head = 0; head < 4; ++head) {
        if (directions[head] == m_snapshot.nozzleDir[head])
            continue;
        changed = true;
        if (needLog && directions[head] <= ReverseAndInverse)
            writeParameterLog(tr(HeadDirectionLines[head][directions[head]]));
    }

    // A switched encoder makes its own values and the line speed irrelevant to the log.
    if (param.SyncIsEnable != m_snapshot.SyncIsEnable) {
        if (needLog)
            writeParameterLog(param.SyncIsEnable ? tr("Encoder is on.") : tr("Encoder is off."));
        // Returns at once: after a switch, PPR, diameter and line speed are not compared, and the
        // result is true even if nothing else changed.
        return true;
    }

    // With the encoder on, only PPR and diameter are compared; with it off, only the line speed.
    // These are the values mmToPulses uses in each mode.
    if (param.SyncIsEnable) {
        if (param.encoderPPR != m_snapshot.encoderPPR) {
            changed = true;
            if (needLog)
                writeParameterLog(tr("Change the PPR to %1.").arg(param.encoderPPR));
        }
        if (param.encoderDiameter != m_snapshot.encoderDiameter) {
            changed = true;
            if (needLog)
                writeParameterLog(tr("Change encoder diameter to %1.").arg(param.encoderDiameter));
        }
    } else if (param.productionLineSpeed != m_snapshot.productionLineSpeed) {
        changed = true;
        // The speed is written with up to six significant digits, e.g. 30.5.
        if (needLog)
            writeParameterLog(tr("Change production line speed to %1.").arg(param.productionLineSpeed, 0, 'g', 6));
    }
    // True when any compared field differs, logged or not; needLog only controls whether lines are
    // written.
    return changed;
}
