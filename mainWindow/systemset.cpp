/*
 * Hosts the system menu: each tool button builds its page on first use, keeps it as a child and
 * shows it in the stacked widget. The constructor opens the configuration page at once and hides
 * the Developer entry, which five About presses within five seconds reveal. saveSettings gathers
 * the print settings, the pages that exist and the network address, then commits the default
 * settings store. The exit button and the reboot signals of the language and About pages call
 * saveSettings. The widget deletes itself when closed.
 */
#include "systemset.h"
#include "ui_systemset.h"

#include "aboutwidget.h"
#include "accesslevelset.h"
#include "configcartridge.h"
#include "customdate.h"
#include "customedateset.h"
#include "developerwidget.h"
#include "languagewidget.h"
#include "logwidget.h"
#include "mymessagebox.h"
#include "netaddress.h"
#include "networkset.h"
#include "serialportsetwidget.h"
#include "settingsstore.h"
#include "shelltrace.h"
#include "styledbackground.h"
#include "tevraprintctrl.h"

#include <QSettings>
#include <QTimer>

namespace {
// The number of About presses, and the window in milliseconds counted from the first of them, that
// reveal the Developer entry.
constexpr int DeveloperRevealPresses = 5;
constexpr int DeveloperRevealMs = 5000;
} // namespace

SystemSet::SystemSet(TevraPrintCtrl *ctrl, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SystemSet)
    , m_printCtrl(ctrl)
{
    ui->setupUi(this);
    // Closing through the exit button therefore also destroys the widget and every page built as
    // its child.
    setAttribute(Qt::WA_DeleteOnClose);
    initIcons();
    // Emits clicked, so on_configBtn_clicked builds and shows the configuration page; m_printCtrl
    // and the icons must already be set by then.
    ui->configBtn->click();
    ui->developerBtn->hide();
    if (parent)
        resize(parent->size());
    setFocusPolicy(Qt::ClickFocus);
}

SystemSet::~SystemSet()
{
    qCDebug(lcShell) << "systemset Destruction!";
    delete ui;
}

void SystemSet::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void SystemSet::initIcons()
{
    const QSize iconSize(32, 32);
    ui->exitBtn->setIconSize(iconSize);
    ui->exitBtn->setIcon(QIcon(QStringLiteral(":/image/close.png")));
    // The first picture while unchecked, the second while checked.
    const struct
    {
        QToolButton *button;
        const char *image;
        QString text;
    } entries[] = {
        { ui->configBtn, "config", tr("Configure") },
        { ui->passwordBtn, "password", tr("Password") },
        { ui->customTimeBtn, "date", tr("Custom Date") },
        { ui->languageBtn, "language", tr("Language") },
        { ui->serialportBtn, "serialport", tr("Serial Port") },
        { ui->netWorkBtn, "network", tr("Network") },
        { ui->logBtn, "log", tr("Log") },
        { ui->aboutBtn, "about", tr("About") },
        { ui->developerBtn, "developer", tr("Developer") },
    };
    for (const auto &entry : entries) {
        QIcon icon;
        const QString name = QLatin1String(entry.image);
        icon.addFile(QStringLiteral(":/image/%1_black.png").arg(name), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(QStringLiteral(":/image/%1_gray.png").arg(name), QSize(), QIcon::Normal, QIcon::On);
        entry.button->setIconSize(iconSize);
        entry.button->setIcon(icon);
        entry.button->setText(entry.text);
    }
}

void SystemSet::showPage(QWidget *page)
{
    // Each page is added only once; later presses just switch to it.
    if (ui->stackedWidget->indexOf(page) < 0)
        ui->stackedWidget->addWidget(page);
    ui->stackedWidget->setCurrentWidget(page);
}

void SystemSet::on_configBtn_clicked()
{
    if (!m_configCartridge)
        m_configCartridge = new ConfigCartridge(m_printCtrl, this);
    showPage(m_configCartridge);
    // Runs on every press, not only when the page is built, so the page is refreshed each time it
    // is shown.
    m_configCartridge->initWidgets();
}

void SystemSet::on_passwordBtn_clicked()
{
    if (!m_accessLevelSet)
        m_accessLevelSet = new AccessLevelSet(this);
    showPage(m_accessLevelSet);
}

void SystemSet::on_customTimeBtn_clicked()
{
    if (!m_customeDateSet)
        m_customeDateSet = new CustomeDateSet(this);
    showPage(m_customeDateSet);
}

void SystemSet::on_languageBtn_clicked()
{
    if (!m_languageWidget) {
        m_languageWidget = new LanguageWidget(this);
        connect(m_languageWidget, &LanguageWidget::rebooting, this, &SystemSet::saveSettings);
    }
    showPage(m_languageWidget);
}

void SystemSet::on_serialportBtn_clicked()
{
    if (!m_serialportSetWidget)
        m_serialportSetWidget = new SerialportSetWidget(this);
    showPage(m_serialportSetWidget);
}

void SystemSet::on_netWorkBtn_clicked()
{
    if (!m_netWorkSet)
        m_netWorkSet = new NetWorkSet(this);
    showPage(m_netWorkSet);
    // Checked on every press, so the access level in force at that moment applies.
    m_netWorkSet->checkAccessLevel();
}

void SystemSet::on_logBtn_clicked()
{
    if (!m_logWidget)
        m_logWidget = new LogWidget(this);
    showPage(m_logWidget);
}

// The fifth press within five seconds of the first reveals the Developer entry until the menu closes.
void SystemSet::on_aboutBtn_clicked()
{
    if (m_aboutPresses == 0)
        QTimer::singleShot(DeveloperRevealMs, this, [this] { m_aboutPresses = 0; });
    if (!m_aboutWidget) {
        m_aboutWidget = new AboutWidget(this);
        connect(m_aboutWidget, &AboutWidget::rebooting, this, &SystemSet::saveSettings);
    }
    showPage(m_aboutWidget);
    if (++m_aboutPresses >= DeveloperRevealPresses) {
        ui->developerBtn->show();
        // Counting starts over; the entry stays shown until the widget is closed.
        m_aboutPresses = 0;
    }
}

void SystemSet::on_developerBtn_clicked()
{
    if (!m_developerWidget)
        m_developerWidget = new DeveloperWidget(this);
    showPage(m_developerWidget);
}

// Pages that were never built save nothing; the others act when their own controls are used.
bool SystemSet::saveSettings()
{
    // Saved whether or not the other pages were built; a failure is remembered and the other saves
    // still run.
    const bool stored = m_printCtrl->savePrintSettings();
    if (m_customeDateSet) {
        m_customeDateSet->storeDateNames();
        writeCustomDateSettings();
    }
    if (m_accessLevelSet)
        m_accessLevelSet->saveSettings();
    saveNetAddress();
    // The pages write through settings objects of their own; this write says whether all of it is on the disk.
    QSettings settings;
    // commit stands left of && so it runs even when the print settings failed; either failure
    // makes the result false.
    return SettingsStore::commit(settings) && stored;
}

void SystemSet::on_exitBtn_clicked()
{
    if (!saveSettings())
        MyMessageBox::showMsg(tr("The settings could not be stored."), 10);
    close();
}
