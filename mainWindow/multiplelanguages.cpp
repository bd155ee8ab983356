#include "multiplelanguages.h"

#include "settingsstore.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QTranslator>

namespace {
const char *const TerritoryGroup = "EncryptType";
const char *const TerritoryKey = "Territory";
const char *const LanguageGroup = "SysLanguage";
const char *const LanguageKey = "language";

void storeLanguageFile(const QString &path)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(LanguageGroup));
    settings.setValue(QLatin1String(LanguageKey), path);
    settings.endGroup();
    SettingsStore::commit(settings);
}
} // namespace

const QString MultipleLanguages::chinaDir = QStringLiteral(":/translate/China");
const QString MultipleLanguages::internationalDir = QStringLiteral(":/translate/Internationalization");
QStringList MultipleLanguages::s_languageNames;
bool MultipleLanguages::s_languageNamesStale = true;
QStringList MultipleLanguages::s_qmFiles;
bool MultipleLanguages::s_qmFilesStale = true;
int MultipleLanguages::s_territory = 0;
QString MultipleLanguages::s_currentLanguageFile;

MultipleLanguages::MultipleLanguages(QObject *parent)
    : QObject(parent)
{
    // Marks the display-name entry that every translation file carries.
    Q_UNUSED(QT_TR_NOOP("LanguageFlag"))
    refreshQmFiles();
    refreshLanguageNames();
    currentLanguageFile();
}

void MultipleLanguages::loadTerritory()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(TerritoryGroup));
    s_territory
        = settings.contains(QLatin1String(TerritoryKey)) ? settings.value(QLatin1String(TerritoryKey)).toInt() : 0;
    settings.endGroup();
    refreshQmFiles();
    refreshLanguageNames();
    saveTerritory();
}

void MultipleLanguages::setTerritory(int territory)
{
    s_territory = territory;
    refreshQmFiles();
    refreshLanguageNames();
    saveTerritory();
}

void MultipleLanguages::saveTerritory()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(TerritoryGroup));
    // Stored already: writing the same value again would only cost a synchronised write at every start.
    const QVariant stored = settings.value(QLatin1String(TerritoryKey));
    if (!stored.isValid() || stored.toInt() != s_territory || stored.toString() != QString::number(s_territory))
        settings.setValue(QLatin1String(TerritoryKey), s_territory);
    settings.endGroup();
    SettingsStore::commit(settings);
}

int MultipleLanguages::territory()
{
    return s_territory;
}

QString MultipleLanguages::currentLanguageFile()
{
    {
        QSettings settings;
        settings.beginGroup(QLatin1String(LanguageGroup));
        if (settings.contains(QLatin1String(LanguageKey))) {
            s_currentLanguageFile = settings.value(QLatin1String(LanguageKey)).toString();
            return s_currentLanguageFile;
        }
    }
    const QString defaultName = s_territory != 0 ? QStringLiteral("English") : QStringLiteral("中文");
    const QString file = qmFileOf(defaultName);
    if (file.isEmpty())
        return QString();
    s_currentLanguageFile = file;
    storeLanguageFile(file);
    return file;
}

void MultipleLanguages::setCurrentLanguageFile(const QString &qmPath)
{
    s_currentLanguageFile = qmPath;
    storeLanguageFile(qmPath);
}

QString MultipleLanguages::languageFile()
{
    return s_currentLanguageFile;
}

QString MultipleLanguages::currentLanguageName()
{
    return languageFlagOf(s_currentLanguageFile);
}

QStringList MultipleLanguages::qmFiles()
{
    // Listed when first asked for: a start with a stored language file needs no list.
    if (s_qmFilesStale) {
        s_qmFiles = findQmFiles(s_territory == 0 ? chinaDir : internationalDir);
        s_qmFilesStale = false;
    }
    return s_qmFiles;
}

QStringList MultipleLanguages::languageNames()
{
    // Read when first asked for (by the language page), not at every start.
    if (s_languageNamesStale) {
        s_languageNames.clear();
        const QStringList files = qmFiles();
        for (const QString &file : files)
            s_languageNames.append(languageFlagOf(file));
        s_languageNamesStale = false;
    }
    return s_languageNames;
}

QString MultipleLanguages::qmFileOf(const QString &languageName)
{
    const QStringList files = qmFiles();
    for (const QString &file : files) {
        if (languageFlagOf(file) == languageName)
            return file;
    }
    return QString();
}

QString MultipleLanguages::languageFlagOf(const QString &qmPath)
{
    // The translations built into the program do not change while it runs: each is opened once (the language page
    // and the search for a territory's default language each read the names of a whole folder).
    static QHash<QString, QString> builtIn;
    const bool resource = qmPath.startsWith(QLatin1Char(':'));
    if (resource) {
        const auto known = builtIn.constFind(qmPath);
        if (known != builtIn.constEnd())
            return *known;
    }
    QTranslator translator;
    // Exactly this file: no search delimiters and no suffix, so a missing "en_GB.qm" never falls back to "en.qm".
    QString flag;
    if (translator.load(qmPath, QString(), QStringLiteral(""), QStringLiteral("")))
        flag = translator.translate("MultipleLanguages", "LanguageFlag", nullptr, -1);
    if (resource)
        builtIn.insert(qmPath, flag);
    return flag;
}

void MultipleLanguages::refreshQmFiles()
{
    s_qmFilesStale = true;
}

void MultipleLanguages::refreshLanguageNames()
{
    s_languageNamesStale = true;
}

QStringList MultipleLanguages::findQmFiles(const QString &dir)
{
    QStringList files;
    const QDir folder(dir);
    const QStringList names = folder.entryList({ QStringLiteral("*.qm") }, QDir::Files, QDir::Name);
    for (const QString &name : names)
        files.append(dir + QLatin1Char('/') + name);
    return files;
}
