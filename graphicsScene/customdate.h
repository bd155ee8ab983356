#ifndef CUSTOMDATE_H
#define CUSTOMDATE_H

#include <QDateTime>
#include <QString>
#include <QStringList>

// The operator's own week-day and month names (printed by date items through "ND" and "NR") and the custom time
// offset in whole hours, kept process-wide and stored in the settings group "CustomDate".

extern QStringList customWeekNames; // 7 entries, Monday first
extern QStringList customMonthNames; // 12 entries, January first
extern bool isTimeOffset;
extern int timeOffsetValue; // hours; negative moves the time back

// 1-based accessors (day 1 Monday .. 7 Sunday, month 1 .. 12); out of range: getters give "", setters do nothing.
QString getCustomWeekName(int day);
QString getCustomMonthName(int month);
void setCustomWeekName(int day, const QString &name);
void setCustomMonthName(int month, const QString &name);

// The time of day the clocks show: now's, moved by the custom offset while it is on (the date is not part of it).
QTime offsetTimeOfDay(const QDateTime &now);

void readCustomDateSettings();
void writeCustomDateSettings();

#endif // CUSTOMDATE_H
