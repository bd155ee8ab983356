#ifndef MULTIPLELANGUAGES_H
#define MULTIPLELANGUAGES_H

#include <QObject>
#include <QStringList>

// The interface language: the territory (0 China, anything else International), the translation files the
// territory offers with their display names, and the chosen language file. Process-wide and static; stored in
// "EncryptType"/"Territory" and "SysLanguage"/"language". The translator is installed once at start-up.
class MultipleLanguages : public QObject
{
    Q_OBJECT

public:
    explicit MultipleLanguages(QObject *parent = nullptr);

    static void loadTerritory();
    static void setTerritory(int territory);
    static void saveTerritory();
    static int territory();

    // The stored language file; without one, the territory's default ("English" or "中文") is chosen and
    // stored. A null string when none is found.
    static QString currentLanguageFile();
    static void setCurrentLanguageFile(const QString &qmPath);
    static QString languageFile();
    static QString currentLanguageName();

    static QStringList qmFiles();
    static QStringList languageNames();
    static QString qmFileOf(const QString &languageName);
    // The file's translation of "LanguageFlag"; empty when it cannot be loaded.
    static QString languageFlagOf(const QString &qmPath);

    static void refreshQmFiles();
    static void refreshLanguageNames();
    static QStringList findQmFiles(const QString &dir);

    static const QString chinaDir;
    static const QString internationalDir;

private:
    static QStringList s_languageNames; // of s_qmFiles, read again when stale
    static bool s_languageNamesStale;
    static QStringList s_qmFiles; // of the territory, listed again when stale
    static bool s_qmFilesStale;
    static int s_territory;
    static QString s_currentLanguageFile;
};

#endif // MULTIPLELANGUAGES_H
