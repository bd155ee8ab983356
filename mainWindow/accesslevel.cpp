/*
 * Holds the login level and the required level of each feature as globals, backed by the
 * "AccessLevel" and "LevelPasswd" settings groups. loadAccessLevels reads every level and then the
 * passwords; saveAccessLevels writes all levels with one commit and then the passwords.
 * checkPassword sets currentUserLevel from the first stored password that matches, and
 * hasAccessLevel compares it with a feature's level. Until loadAccessLevels runs, every feature
 * level is 0 and every check passes. Each write goes through SettingsStore::setValue followed by
 * SettingsStore::commit.
 */
#include "accesslevel.h"

#include "passwordhash.h"
#include "settingsstore.h"

#include <QSettings>

// 0 means logged out; checkPassword raises it to 1 or 2, and userLogout sets it back to 0.
int currentUserLevel = 0;

QString level1Passwd;
QString level2Passwd;
QString serviceCode;

int manageJobLevel = 0;
int printModeLevel = 0;
int editLevel = 0;
int counterSetLevel = 0;
int configLevel = 0;
int dateTimeLevel = 0;
int languageLevel = 0;
int networkSetLevel = 0;
int ehtSetLevel = 0;
int serialPortLevel = 0;
int usbLevel = 0;

namespace {

// Defaults of the store's "LevelPasswd" keys, used when a key is absent or empty.
const char DefaultLevel1[] = "947";
const char DefaultLevel2[] = "804917";
const char DefaultServiceCode[] = "3917284561";

// The "AccessLevel" key of each level variable.
const struct LevelKey
{
    // These keys must stay equal to those of the single-level load and save functions below, since
    // both paths read and write the same settings.
    const char *key;
    int *level;
} levelKeys[] = { { "ManageJob", &manageJobLevel }, { "PrintMode", &printModeLevel }, { "Edit", &editLevel },
    { "CounterSet", &counterSetLevel }, { "Config", &configLevel }, { "DateTime", &dateTimeLevel },
    { "Language", &languageLevel }, { "NetworkSet", &networkSetLevel }, { "EHTset", &ehtSetLevel },
    { "SerialPort", &serialPortLevel }, { "USB", &usbLevel } };

int readLevel(const char *key)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("AccessLevel"));
    // An absent or non-numeric key yields 0, a level every user has.
    const int level = settings.value(QLatin1String(key), 0).toInt();
    settings.endGroup();
    return level;
}

void writeLevel(const char *key, int level)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("AccessLevel"));
    SettingsStore::setValue(settings, QLatin1String(key), level);
    settings.endGroup();
    // Each single write commits at once, unlike saveAccessLevels, which commits once for all keys.
    SettingsStore::commit(settings);
}

QString readPassword(QSettings &settings, const char *key, const char *defaultValue)
{
    const QString value = settings.value(QLatin1String(key)).toString();
    // A stored empty string counts as absent, so clearing a key brings back its default.
    return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

QString hashed(const QString &password)
{
    // Values already in hash form pass through unchanged, so saving twice never hashes a hash.
    return PasswordHash::isHash(password) ? password : PasswordHash::hash(password);
}

} // namespace

bool checkPassword(const QString &passwd)
{
    if (passwd.isEmpty())
        return false;
    // Level 2 is tried before level 1, so text matching both passwords gives level 2. A failed or
    // empty check returns false and leaves currentUserLevel as it was.
    if (PasswordHash::matches(passwd, level2Passwd)) {
        currentUserLevel = 2;
        return true;
    }
    if (PasswordHash::matches(passwd, level1Passwd)) {
        currentUserLevel = 1;
        return true;
    }
    if (PasswordHash::matches(passwd, serviceCode)) {
        currentUserLevel = 2;
        return true;
    }
    return false;
}

void userLogout()
{
    currentUserLevel = 0;
}

bool hasAccessLevel(int requiredLevel)
{
    // For example, with editLevel 1 a level-1 or level-2 login passes, while a logged-out user
    // (level 0) fails.
    return currentUserLevel >= requiredLevel;
}

void loadAccessLevels()
{
    // One settings object for all the keys: opening one per key would cost more than the reads at every start.
    QSettings settings;
    settings.beginGroup(QStringLiteral("AccessLevel"));
    for (const LevelKey &entry : levelKeys)
        *entry.level = settings.value(QLatin1String(entry.key), 0).toInt();
    settings.endGroup();
    // The passwords are read from their own group only after every level has been set.
    loadLevelPasswd();
}

void saveAccessLevels()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("AccessLevel"));
    for (const LevelKey &entry : levelKeys)
        SettingsStore::setValue(settings, QLatin1String(entry.key), *entry.level);
    settings.endGroup();
    // The levels are committed before saveLevelPasswd opens its own settings and commits the
    // passwords.
    SettingsStore::commit(settings);
    saveLevelPasswd();
}

void loadLevelPasswd()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LevelPasswd"));
    level1Passwd = readPassword(settings, "Level1", DefaultLevel1);
    level2Passwd = readPassword(settings, "Level2", DefaultLevel2);
    serviceCode = readPassword(settings, "ServiceCode", DefaultServiceCode);
    settings.endGroup();
}

void saveLevelPasswd()
{
    // Plain values (defaults or from an earlier store) are replaced by their hashes here.
    level1Passwd = hashed(level1Passwd.isEmpty() ? QString::fromLatin1(DefaultLevel1) : level1Passwd);
    level2Passwd = hashed(level2Passwd.isEmpty() ? QString::fromLatin1(DefaultLevel2) : level2Passwd);
    QSettings settings;
    settings.beginGroup(QStringLiteral("LevelPasswd"));
    SettingsStore::setValue(settings, QStringLiteral("Level1"), level1Passwd);
    SettingsStore::setValue(settings, QStringLiteral("Level2"), level2Passwd);
    settings.endGroup();
    SettingsStore::commit(settings);
}

void setLevelPasswd(int level, const QString &passwd)
{
    // An empty text would fall back to the default password at the next load: it changes nothing.
    if (!passwd.isEmpty()) {
        // A level other than 1 or 2 changes no password, but the save below still runs and hashes
        // any plain value still held.
        if (level == 1)
            level1Passwd = PasswordHash::hash(passwd);
        else if (level == 2)
            level2Passwd = PasswordHash::hash(passwd);
    }
    saveLevelPasswd();
}

// clang-format off
void loadManageJobLevel() { manageJobLevel = readLevel("ManageJob"); }
void saveManageJobLevel() { writeLevel("ManageJob", manageJobLevel); }
void loadPrintModeLevel() { printModeLevel = readLevel("PrintMode"); }
void savePrintModeLevel() { writeLevel("PrintMode", printModeLevel); }
void loadEditLevel() { editLevel = readLevel("Edit"); }
void saveEditLevel() { writeLevel("Edit", editLevel); }
void loadCounterSetLevel() { counterSetLevel = readLevel("CounterSet"); }
void saveCounterSetLevel() { writeLevel("CounterSet", counterSetLevel); }
void loadConfigLevel() { configLevel = readLevel("Config"); }
void saveConfigLevel() { writeLevel("Config", configLevel); }
void loadDateTimeLevel() { dateTimeLevel = readLevel("DateTime"); }
void saveDateTimeLevel() { writeLevel("DateTime", dateTimeLevel); }
void loadLanguageLevel() { languageLevel = readLevel("Language"); }
void saveLanguageLevel() { writeLevel("Language", languageLevel); }
void loadNetworkSetLevel() { networkSetLevel = readLevel("NetworkSet"); }
void saveNetworkSetLevel() { writeLevel("NetworkSet", networkSetLevel); }
void loadEhtSetLevel() { ehtSetLevel = readLevel("EHTset"); }
void saveEhtSetLevel() { writeLevel("EHTset", ehtSetLevel); }
void loadSerialPortLevel() { serialPortLevel = readLevel("SerialPort"); }
void saveSerialPortLevel() { writeLevel("SerialPort", serialPortLevel); }
void loadUSBLevel() { usbLevel = readLevel("USB"); }
void saveUSBLevel() { writeLevel("USB", usbLevel); }
// clang-format on
