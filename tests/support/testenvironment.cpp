/*
 * Builds a disposable world for one test inside a QTemporaryDir. The constructor creates the
 * folder tree and points the program's settings and QSettings at its settings folder. It also
 * roots DevicePaths in the device folder and makes the work folder current. The destructor
 * restores the working folder and clears the device root. Every path the accessors return lies in
 * the temporary folder, which is removed with the object.
 */
#include "testenvironment.h"

#include "devicepaths.h"
#include "settingsstore.h"
#include "systemclock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

// The old working folder is captured here, before the body changes it.
TestEnvironment::TestEnvironment()
    : m_previousDir(QDir::currentPath())
{
    // Q_ASSERT is compiled out in release builds, so there a failed temporary folder goes
    // unnoticed.
    Q_ASSERT(m_dir.isValid());
    QDir root(m_dir.path());
    for (const char *folder : {"work/Spray", "work/Image", "work/fonts", "work/PrintParaForFile", "settings",
                               "device/counterFiles"})
        root.mkpath(QLatin1String(folder));

    // The program's own settings format, as start-up installs it.
    SettingsStore::install();
    // These names pick the file of every default-constructed QSettings, such as the one in
    // settingsFile, so they are set before any of them exists.
    QCoreApplication::setOrganizationName(QStringLiteral("QVSettings"));
    QCoreApplication::setApplicationName(QStringLiteral("TevraSetting"));
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("settings")).toLocal8Bit());
    // Native and INI files in both scopes land in the temporary settings folder.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, m_dir.filePath(QStringLiteral("settings")));

    DevicePaths::setRoot(m_dir.filePath(QStringLiteral("device")));
    SystemClock::setFixed(QDateTime());
    // This is done last, so relative paths in the test resolve inside work.
    QDir::setCurrent(m_dir.filePath(QStringLiteral("work")));
}

TestEnvironment::~TestEnvironment()
{
    // Members are destroyed after this body, so the working folder is restored before m_dir
    // removes the temporary folder.
    QDir::setCurrent(m_previousDir);
    DevicePaths::setRoot(QString());
    SystemClock::setFixed(QDateTime());
}

QString TestEnvironment::path() const
{
    return m_dir.filePath(QStringLiteral("work"));
}

QString TestEnvironment::filePath(const QString &relative) const
{
    return QDir(path()).filePath(relative);
}

QString TestEnvironment::deviceRoot() const
{
    return m_dir.filePath(QStringLiteral("device"));
}

QString TestEnvironment::settingsFile() const
{
    // A default QSettings picks up the names and paths set in the constructor.
    return QSettings().fileName();
}

QString TestEnvironment::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString file = filePath(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    // A failed open is ignored; the path is returned either way.
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return QFileInfo(file).absoluteFilePath();
}

QSize TestEnvironment::givenScreenSize()
{
    // "1024x600" splits into "1024" and "600", giving QSize(1024, 600). An unset variable splits
    // into one empty part and gives an invalid QSize.
    const QStringList given = qEnvironmentVariable("TEVRA_TEST_SCREEN").split(QLatin1Char('x'));
    return given.size() == 2 ? QSize(given.at(0).toInt(), given.at(1).toInt()) : QSize();
}
