#include "startup.h"

#include "applicationlook.h"
#include "engineresources.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "mainwindow.h"
#include "multiplelanguages.h"
#include "mymessagebox.h"
#include "settingsstore.h"
#include "shellresources.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTextCodec>
#include <QTranslator>

void initApplicationResources()
{
    Q_INIT_RESOURCE(translations);
    initShellResources();
    initInputEngineResources();
    initInputWidgetResources();
}

QString applicationFontFamilies(const QString &languageFile)
{
    if (languageFile.contains(QLatin1String("cn")))
        return QStringLiteral("Microsoft YaHei UI,SimHei,KaiTi,Arial,Helvetica");
    if (languageFile.contains(QLatin1String("korean")))
        return QStringLiteral("malgun,Helvetica,Arial,Microsoft YaHei UI,SimHei");
    return QStringLiteral("Helvetica,Arial,Microsoft YaHei UI,SimHei,KaiTi");
}

std::unique_ptr<Mainwindow> startApplication(QApplication &app)
{
    // Before anything reads or writes a setting: every default-constructed QSettings then writes whole or not at
    // all and never deserializes a stored variant.
    SettingsStore::install();

    InputContext::instance()->hideInputPanel();

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
    if (sheet.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = sheet.readAll();
        const int end = bytes.indexOf('\0');
        app.setStyleSheet(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        sheet.close();
    }
    ApplicationLook::install();

    QCoreApplication::setOrganizationName(QStringLiteral("QVSettings"));
    QCoreApplication::setApplicationName(QStringLiteral("TevraSetting"));
    const QString startPath = QSettings().value(QStringLiteral("FilePath/filePath")).toString();

    MultipleLanguages::loadTerritory();
    MultipleLanguages::setTerritory(1);

    const QString languageFile = MultipleLanguages::currentLanguageFile();
    // Installed for the whole run; a language change takes effect at the next start.
    auto *translator = new QTranslator(&app);
    // Exactly the stored file (no fallback to a shorter name), as the language page names it.
    translator->load(languageFile, QString(), QStringLiteral(""), QStringLiteral(""));
    QCoreApplication::installTranslator(translator);

    QFont font;
    font.setFamily(applicationFontFamilies(languageFile));
    QApplication::setFont(font);

    auto window = std::make_unique<Mainwindow>();
    window->loadStartFile(startPath);
    return window;
}

void showMainWindow(Mainwindow &window)
{
    window.show();
    window.activateWindow();
    // A message of the first label load (shown before the window) would otherwise end up behind it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (qobject_cast<MyMessageBox *>(widget) && widget->isVisible())
            widget->raise();
    }
}
