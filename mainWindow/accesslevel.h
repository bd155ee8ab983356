#ifndef ACCESSLEVEL_H
#define ACCESSLEVEL_H

#include <QString>

// Users and access levels: the level of the logged-in user (0, 1 or 2; in memory only, 0 at every start), the
// passwords of levels 1 and 2 and the service code (settings group "LevelPasswd", stored as salted hashes), and
// the level each guarded page requires (settings group "AccessLevel"). GUI thread only.
//
// Gate pattern of a guarded page, in its checkAccessLevel(): enable the guarded widgets when
// hasAccessLevel(required), else disable them and (on most pages) show the permission message for 10 seconds.

extern int currentUserLevel;

// Each holds either a stored hash or a plain text (a default, or a value from an earlier plain store).
extern QString level1Passwd;
extern QString level2Passwd;
extern QString serviceCode;

extern int manageJobLevel;
extern int printModeLevel;
extern int editLevel;
extern int counterSetLevel;
extern int configLevel;
extern int dateTimeLevel;
extern int languageLevel;
extern int networkSetLevel;
extern int ehtSetLevel;
extern int serialPortLevel;
extern int usbLevel;

// Level 2 for the level-2 password, else level 1 for the level-1 password, else level 2 for the service code;
// sets currentUserLevel and returns true on a match. An empty text never matches.
bool checkPassword(const QString &passwd);
void userLogout();
bool hasAccessLevel(int requiredLevel);

// All of "AccessLevel" and "LevelPasswd"; loading writes nothing.
void loadAccessLevels();
void saveAccessLevels();
// "Level1", "Level2" (a missing or empty value gives the level's default) and "ServiceCode" (read only).
void loadLevelPasswd();
// Writes "Level1" and "Level2" as hashes; plain values are hashed first.
void saveLevelPasswd();
// Level 1 or 2 gets the new password (kept hashed; an empty text sets nothing), then saveLevelPasswd.
void setLevelPasswd(int level, const QString &passwd);

void loadManageJobLevel();
void saveManageJobLevel();
void loadPrintModeLevel();
void savePrintModeLevel();
void loadEditLevel();
void saveEditLevel();
void loadCounterSetLevel();
void saveCounterSetLevel();
void loadConfigLevel();
void saveConfigLevel();
void loadDateTimeLevel();
void saveDateTimeLevel();
void loadLanguageLevel();
void saveLanguageLevel();
void loadNetworkSetLevel();
void saveNetworkSetLevel();
void loadEhtSetLevel();
void saveEhtSetLevel();
void loadSerialPortLevel();
void saveSerialPortLevel();
void loadUSBLevel();
void saveUSBLevel();

#endif // ACCESSLEVEL_H
