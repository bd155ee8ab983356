#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "accesslevel.h"
#include "applicationfonts.h"
#include "counter.h"
#include "counterset.h"
#include "curprintfile.h"
#include "customdate.h"
#include "fileedit.h"
#include "fileeditmode.h"
#include "filemanage.h"
#include "graphicsscene.h"
#include "graphicstextabstract.h"
#include "inkdisplay.h"
#include "itemtypes.h"
#include "loginwindow.h"
#include "mylog.h"
#include "mytittlelabel.h"
#include "netaddress.h"
#include "printparameter.h"
#include "printsetwidget.h"
#include "settingsstore.h"
#include "shellresources.h"
#include "shelltrace.h"
#include "styledbackground.h"
#include "systemclock.h"
#include "systemset.h"
#include "systemtimeset.h"
#include "tevraprintctrl.h"

#include <QFileInfo>
#include <QGraphicsItem>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {
const char *const PrintCtrlBtnSheet
    = "QToolButton#printCtrlBtn{background-color:%1;}"
      "QToolButton#printCtrlBtn:pressed{color:white;font:30px;background-color:rgb(4,86,123);border:none;"
      "border-radius:35px;}";

QString dpiText(int code)
{
    switch (code) {
    case 63:
        return QStringLiteral("150");
    case 85:
        return QStringLiteral("200");
    case 127:
        return QStringLiteral("300");
    case 170:
        return QStringLiteral("400");
    case 191:
        return QStringLiteral("450");
    case 223:
        return QStringLiteral("500");
    case 234:
        return QStringLiteral("550");
    case 255:
        return QStringLiteral("600");
    case 510:
        return QStringLiteral("1200");
    default:
        return QString();
    }
}

InkDisplay *inkBar(Ui::Mainwindow *ui, int n)
{
    switch (n) {
    case 1:
        return ui->inkProgressBar1;
    case 2:
        return ui->inkProgressBar2;
    case 3:
        return ui->inkProgressBar3;
    case 4:
        return ui->inkProgressBar4;
    default:
        return nullptr;
    }
}
} // namespace

Mainwindow::Mainwindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Mainwindow)
{
    ui->setupUi(this);
    readCustomDateSettings();
    loadAccessLevels();
    loadNetAddress();
    MyLog::initLog();
    loadApplicationFonts();
    initUi();
    initPrintCtrl();
    startClock();
    refreshLevelIcon();
    if (needLog)
        MyLog::writeLog(tr("System started!"), SystemMsg);
    refreshRemainingTimes();
}

Mainwindow::~Mainwindow()
{
    // Pages still open are deleted with the window's children, after this body: none of their signals (destroyed
    // above all) may reach a window that is already half gone.
    const QList<QWidget *> pages = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *page : pages)
        disconnect(page, nullptr, this, nullptr);
    delete ui;
}

void Mainwindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void Mainwindow::popupEditMenu(QPoint pos)
{
    // Made at the first press and hold: start-up does not need it.
    if (!m_editMenu) {
        m_editMenu = new QMenu(this);
        const QAction *editAction = m_editMenu->addAction(tr("Edit File"));
        connect(editAction, &QAction::triggered, this, &Mainwindow::editCurrentFile);
    }
    m_editMenu->popup(pos);
}

void Mainwindow::initUi()
{
    const QSize iconSize(32, 32);
    const QList<QPair<QToolButton *, const char *>> buttons { { ui->creatFileBtn, ":/image/edit.png" },
        { ui->loadFileBtn, ":/image/loadFile.png" }, { ui->printSetBtn, ":/image/config_black.png" },
        { ui->settingsBtn, ":/image/set.png" }, { ui->loginBtn, ":/image/login.png" },
        { ui->counterSetBtn, ":/image/counter.png" } };
    for (const auto &button : buttons) {
        button.first->setIcon(resourceIcon(QLatin1String(button.second)));
        button.first->setIconSize(iconSize); // the layouts size the buttons when the window is shown
    }

    m_scene = new GraphicsScene(this);
    m_scene->setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
    GraphicsView *view = ui->graphicsView;
    view->setScene(m_scene);
    view->setFixedHeight(250);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const qreal s = (view->height() - 5) / 600.0;
    view->scale(s, s);
    view->centerOn(0, 0);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setRulersClipToScene(true);
    view->setRulersVisible(false);
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:2px solid black;}"));

    connect(view, &GraphicsView::pressedPos, this, &Mainwindow::popupEditMenu);

    m_titleLabel = new MyTittleLabel(ui->mainArea);
    m_titleLabel->setObjectName(QStringLiteral("m_tittleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);border-radius:20px;"));
    m_titleLabel->setGeometry(0, 20, ui->centerWidget->width(), ui->centerWidget->height());
    m_titleLabel->adjustSize();

    for (int n = 1; n <= 4; ++n)
        inkBar(ui, n)->setCartridgeImage(resourcePixmap(QStringLiteral(":/image/cartridge%1_darkblack.png").arg(n)));
    ui->bulkSupportLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/bulk.png")));

    setFixedSize(1024, 600);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Mainwindow::initPrintCtrl()
{
    m_printCtrl = new TevraPrintCtrl(nullptr, this);
    m_printCtrl->setScene(m_scene);

    connect(m_printCtrl, &TevraPrintCtrl::printStart, this, [this] {
        setPrintCtrlBtnLook(true);
        m_titleLabel->setPrintState(2);
    });
    connect(m_printCtrl, &TevraPrintCtrl::printStop, this, [this] {
        setPrintCtrlBtnLook(false);
        m_titleLabel->setPrintState(0);
    });
    connect(m_printCtrl, &TevraPrintCtrl::showInkValue, this, &Mainwindow::showInkValue);
    connect(m_printCtrl, &TevraPrintCtrl::needRefreshNozzleAndPrintData, this, [this] {
        ui->graphicsView->setPrintHeadMask(m_printCtrl->m_param.nozzleNum);
        refreshInkDisplays();
        loadCurPrintFile(curPrintFilePath);
    });
    connect(m_printCtrl, &TevraPrintCtrl::speedIsToFast, this, [this] {
        ui->speedLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/speed_red.png")));
        QTimer::singleShot(1500, this,
            [this] { ui->speedLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/speed_white.png"))); });
    });
    connect(m_printCtrl, &TevraPrintCtrl::checkStatusColor, this, [this] { m_titleLabel->setPrintState(1); });
    connect(m_printCtrl, &TevraPrintCtrl::saveAllPrintFiles, this, &Mainwindow::saveCurPrintFile);
    connect(&systemCounter, &Counter::counterDataChanged, this, [this] {
        qCDebug(lcShell) << "counter 0 changed 6";
        showSystemCounter(quint32(systemCounter.CurValue));
    });

    ui->onLineLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/online.png")));
    ui->onLineLabel->show();
    ui->speedLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/speed_white.png")));

    const quint8 nozzleNum = m_printCtrl->m_param.nozzleNum;
    ui->graphicsView->setPrintHeadMask(nozzleNum);
    // One bar for each head of a one- to four-head mask (1, 3, 7 or 15); any other mask leaves the bars as they are.
    if (nozzleNum == 1 || nozzleNum == 3 || nozzleNum == 7 || nozzleNum == 15) {
        for (int n = 2; n <= 4; ++n)
            inkBar(ui, n)->setVisible(nozzleNum & (1 << (n - 1)));
    }
    refreshDpiLabel();
}

void Mainwindow::setPrintCtrlBtnLook(bool printing)
{
    const QString background = printing ? QStringLiteral("red") : QStringLiteral("rgb(11, 224, 80)");
    ui->printCtrlBtn->setStyleSheet(QString::fromLatin1(PrintCtrlBtnSheet).arg(background));
    ui->printCtrlBtn->setText(printing ? tr("Stop") : tr("Start"));
}

void Mainwindow::showInkValue(int cartridge, int value)
{
    InkDisplay *bar = inkBar(ui, cartridge + 1);
    if (!bar)
        return;
    if (showRemainingTimes) {
        bar->setInkValue(value);
        bar->setTextVisible(false);
        bar->setRemainingText(m_printCtrl->remainingTimesText(cartridge + 1));
    } else {
        bar->setTextVisible(true);
        bar->setInkValue(value);
    }
}

void Mainwindow::startClock()
{
    auto *timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &Mainwindow::refreshClock);
    timer->start();
}

void Mainwindow::refreshClock()
{
    const QDateTime clock = SystemClock::now();
    // The offset moves the time of day only; the date shown stays today's. Date and time are put together as
    // text: today's date with the shifted time may be a local time that does not exist (the hour skipped when
    // summer time starts), which as one date-time is invalid and would show nothing.
    ui->timeBtn->setText(clock.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + offsetTimeOfDay(clock).toString(QStringLiteral("hh:mm:ss")));
}

void Mainwindow::loadCurPrintFile(const QString &filePath)
{
    loadLabel(filePath, false);
}

void Mainwindow::loadStartFile(const QString &filePath)
{
    loadLabel(filePath, true);
}

void Mainwindow::loadLabel(const QString &filePath, bool atStart)
{
    GraphicsView *view = ui->graphicsView;
    // A label that cannot be read (the view has said so) must not become current: a later save of the print
    // settings or of the label would write the previous label's data under the failed file's name. The scene
    // then still holds the previous label, and the steps below refresh it for the current print settings.
    // A device with no label stored yet starts without one, and without a message about it.
    const bool loaded = !(atStart && filePath.isEmpty()) && view->loadSprFile(filePath, atStart);
    // A stored label that cannot be read at start (damaged, or removed behind the program's back) leaves its
    // counter file, which holds the run's counters: they go on from there, and the next label made current keeps
    // them.
    if (atStart && !loaded && !filePath.isEmpty())
        restoreRunCounters(QFileInfo(filePath).fileName(), {});
    if (loaded) {
        curPrintFilePath = filePath;
        // From now on the label's counters count for the run, whichever label becomes current later, and its
        // counter file holds all of the run's: after a power cut the next start goes on from these values.
        settleCounters(view->labelCounterIds());
        keepCountersWithLabel(curPrintFilePath);
    }

    const QList<QGraphicsItem *> items = m_scene->items();
    for (QGraphicsItem *item : items) {
        item->setFlag(QGraphicsItem::ItemIsMovable, false);
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    }
    const QString name = curPrintFilePath.mid(curPrintFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    storeSerialNumberTexts();
    m_printCtrl->loadFilePrintSettings(name);
    view->setPrintHeadMask(m_printCtrl->m_param.nozzleNum);
    refreshInkDisplays();
    m_printCtrl->calcPrintLength();
    // The label's own settings may bring another DPI and delay than the window shows.
    refreshDpiLabel();

    view->restoreTransform();
    const qreal d = m_printCtrl->m_param.nozzleCount > 2 ? 1200.0 : 600.0;
    const qreal s = (view->height() - 5) / d;
    view->scale(s, s);
    view->setSceneRect(0, 0, m_scene->itemsBoundingRect().right(), d);

    const int dot = name.lastIndexOf(QLatin1Char('.'));
    m_titleLabel->setFileName(dot < 0 ? name : name.left(dot));

    showSystemCounter(quint32(systemCounter.CurValue));
    if (loaded) {
        // Synced before this returns: the next start restores the run's counters from this label's counter file.
        QSettings settings;
        SettingsStore::setValue(settings, QStringLiteral("FilePath/filePath"), curPrintFilePath);
        SettingsStore::commit(settings);
        noteLabelFile();
    }
    refreshRemainingTimes();
}

bool Mainwindow::saveCurPrintFile()
{
    // Without a current label there is nothing to write, and a label deleted from the label list while current
    // stays deleted: it is not written back.
    if (curPrintFilePath.isEmpty() || !QFileInfo::exists(curPrintFilePath))
        return false;
    const bool saved = ui->graphicsView->saveSprFile(curPrintFilePath);
    noteLabelFile();
    return saved;
}

void Mainwindow::noteLabelFile()
{
    const QFileInfo file(curPrintFilePath);
    m_labelFileModified = file.lastModified();
    m_labelFileSize = file.exists() ? file.size() : -1;
}

void Mainwindow::reloadIfLabelFileChanged()
{
    const QFileInfo file(curPrintFilePath);
    // A label deleted meanwhile stays current as the window holds it.
    if (file.exists() && (file.lastModified() != m_labelFileModified || file.size() != m_labelFileSize))
        loadCurPrintFile(curPrintFilePath);
}

void Mainwindow::storeSerialNumberTexts()
{
    const QList<QGraphicsItem *> items = m_scene->items();
    for (QGraphicsItem *item : items) {
        if (item->type() == SerialNumberItemType)
            static_cast<GraphicsTextAbstract *>(item)->m_storedText
                = static_cast<GraphicsTextAbstract *>(item)->toPlainText();
    }
}

void Mainwindow::refreshDpiLabel()
{
    const int code = m_printCtrl->m_param.dpi;
    qCDebug(lcShell) << "mainwindow dpi:" << code;
    const QString text = dpiText(code);
    if (!text.isEmpty())
        ui->printDpiLabel->setText(text);
    // The delay comes from the settings or a label's own file: a value beyond the int range shows as its bound.
    const double delay = m_printCtrl->m_param.HMRhead1PrintDelay;
    int shown = 0;
    if (!truncateToInt(delay, shown) && !std::isnan(delay))
        shown = delay > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    ui->printDelayLabel->setText(QString::number(shown));
}

void Mainwindow::refreshInkDisplays()
{
    const quint8 heads = m_printCtrl->m_param.printHeadActivatedFlag;
    for (int n = 1; n <= 4; ++n)
        inkBar(ui, n)->setVisible(showInkLevel && (heads & (1 << (n - 1))));
}

void Mainwindow::refreshRemainingTimes()
{
    for (int n = 1; n <= 4; ++n) {
        InkDisplay *bar = inkBar(ui, n);
        if (showRemainingTimes) {
            bar->setTextVisible(false);
            bar->setRemainingText(m_printCtrl->remainingTimesText(n));
        } else {
            bar->setTextVisible(true);
            bar->setRemainingText(QString());
        }
    }
}

void Mainwindow::refreshLevelIcon()
{
    if (currentUserLevel >= 0 && currentUserLevel <= 2)
        ui->levelLabel->setPixmap(resourcePixmap(QStringLiteral(":/image/lv%1.png").arg(currentUserLevel)));
}

void Mainwindow::showSystemCounter(quint32 value)
{
    QString digits = QString::number(value);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    ui->systemCounterNum->setText(digits);
}

void Mainwindow::on_printCtrlBtn_clicked()
{
    if (m_printCtrl->m_printStatus != 0)
        m_printCtrl->stopPrint();
    else
        m_printCtrl->startPrint();
}

void Mainwindow::applyNozzleNum(uchar nozzleNum)
{
    ui->graphicsView->setPrintHeadMask(nozzleNum);
    refreshInkDisplays();
}

void Mainwindow::reloadIfChanged(bool changed)
{
    if (changed && !curPrintFilePath.isEmpty())
        loadCurPrintFile(curPrintFilePath);
}

void Mainwindow::countersChanged()
{
    if (m_printCtrl->m_printStatus == 1)
        loadCurPrintFile(curPrintFilePath);
    else
        storeSerialNumberTexts();
}

// A new label saved with the editor's "To Print " becomes the current label.
void Mainwindow::on_creatFileBtn_clicked()
{
    auto *editor = new FileEdit(QString(), NewFile, this);
    connect(editor, &FileEdit::loadFile, this, &Mainwindow::loadCurPrintFile);
    // A current label deleted meanwhile may have been saved anew under its name: that file is the label now.
    connect(editor, &QObject::destroyed, this, &Mainwindow::reloadIfLabelFileChanged);
    editor->show();
}

void Mainwindow::on_printSetBtn_clicked()
{
    saveCurPrintFile();
    auto *dialog = new PrintSetWidget(m_printCtrl, this);
    connect(dialog, &PrintSetWidget::sendNozzleNum, this, &Mainwindow::applyNozzleNum);
    connect(dialog, &PrintSetWidget::needFreshData, this, &Mainwindow::reloadIfChanged);
    connect(dialog, &QObject::destroyed, this, [this] {
        refreshDpiLabel();
        refreshRemainingTimes();
    });
    dialog->show();
}

void Mainwindow::on_loadFileBtn_clicked()
{
    // The list's editor then starts from the label as this window holds it.
    saveCurPrintFile();
    auto *page = new FileManage(this);
    connect(page, &FileManage::loadFile, this, &Mainwindow::loadCurPrintFile);
    connect(page, &QObject::destroyed, this, [this] {
        refreshDpiLabel();
        reloadIfLabelFileChanged();
    });
    page->show();
}

void Mainwindow::on_settingsBtn_clicked()
{
    auto *menu = new SystemSet(m_printCtrl, this);
    connect(menu, &QObject::destroyed, this, [this] {
        refreshRemainingTimes();
        refreshInkDisplays();
    });
    menu->show();
}

void Mainwindow::on_counterSetBtn_clicked()
{
    auto *page = new CounterSet(this);
    connect(page, &CounterSet::needSceneToBytes, this, &Mainwindow::countersChanged);
    page->show();
}

void Mainwindow::on_loginBtn_clicked()
{
    auto *login = new LoginWindow(this);
    connect(login, &LoginWindow::userLevelChanged, this, &Mainwindow::refreshLevelIcon);
    login->show();
}

void Mainwindow::on_timeBtn_clicked()
{
    auto *popup = new SystemTimeSet(this);
    popup->show();
}

void Mainwindow::editCurrentFile()
{
    // The print test label is not edited, and without a current label there is nothing to edit.
    if (curPrintFilePath.isEmpty() || curPrintFilePath == QLatin1String("Spray/printTestFile.spr"))
        return;
    // The editor starts from the label as the main window holds it.
    saveCurPrintFile();
    auto *editor = FileEdit::openLabel(curPrintFilePath, EditCurrentFile, this);
    if (!editor)
        return; // deleted or damaged: nothing to edit, and nothing to write over
    connect(editor, &FileEdit::clearBuffer, this, [this] { m_scene->m_datamanage.clearBuffer(); });
    connect(editor, &FileEdit::refreshCurPrintFile, this, [this] { loadCurPrintFile(curPrintFilePath); });
    // Saved and then left with Cancel.
    connect(editor, &QObject::destroyed, this, &Mainwindow::reloadIfLabelFileChanged);
    editor->show();
}

QByteArray buildTextFrame(const QString &text)
{
    const QByteArray t = text.toUtf8();
    const int length = t.size() + 4;
    QByteArray frame;
    frame.append(char(0x02));
    frame.append(char((length >> 8) & 0xff));
    frame.append(char(length & 0xff));
    frame.append(char(0x50));
    frame.append(char(0x01));
    frame.append(char(0x70));
    frame.append(char(t.size() & 0xff));
    frame.append(t);
    return frame;
}
