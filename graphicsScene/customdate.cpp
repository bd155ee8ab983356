/*
 * Holds the custom week-day and month names and the hour offset as process-wide state, starting
 * from the English key names until settings are read. readCustomDateSettings fills them from the
 * settings group, writeCustomDateSettings stores them through SettingsStore and commits. The
 * 1-based accessors guard the list ranges, and offsetTimeOfDay applies the offset while it is on.
 */
#include "customdate.h"

#include "settingsstore.h"

#include <QSettings>

namespace {
const char *const weekKeys[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const char *const monthKeys[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
// What the custom date page's fields take. A date format prints a name for each of its codes: a longer name from the
// store would be printed as many times.
constexpr int MaxNameLength = 5;

// The defaults are the key names themselves, so "Mon" prints until a name is set.
QStringList keyList(const char *const *keys, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QLatin1String(keys[i]);
    return list;
}
} // namespace

QStringList customWeekNames = keyList(weekKeys, 7);
QStringList customMonthNames = keyList(monthKeys, 12);
bool isTimeOffset = false;
int timeOffsetValue = 0;

QString getCustomWeekName(int day)
{
    return day >= 1 && day <= customWeekNames.size() ? customWeekNames.at(day - 1) : QString();
}

QString getCustomMonthName(int month)
{
    return month >= 1 && month <= customMonthNames.size() ? customMonthNames.at(month - 1) : QString();
}

void setCustomWeekName(int day, const QString &name)
{
    if (day >= 1 && day <= customWeekNames.size())
        customWeekNames[day - 1] = name;
}

void setCustomMonthName(int month, const QString &name)
{
    if (month >= 1 && month <= customMonthNames.size())
        customMonthNames[month - 1] = name;
}

QTime offsetTimeOfDay(const QDateTime &now)
{
    // The cast to qint64 keeps the hours-to-seconds product from overflowing an int. time() drops
    // the date, so 23:00 with an offset of 2 gives 01:00.
    return isTimeOffset ? now.addSecs(qint64(timeOffsetValue) * 3600).time() : now.time();
}

void readCustomDateSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("CustomDate"));
    // A group never written keeps the defaults. Once it holds any key, a name key it lacks reads
    // as an empty name.
    if (settings.childKeys().isEmpty())
        return;
    for (int i = 0; i < 7; ++i)
        customWeekNames[i] = settings.value(QLatin1String(weekKeys[i])).toString().left(MaxNameLength);
    for (int i = 0; i < 12; ++i)
        customMonthNames[i] = settings.value(QLatin1String(monthKeys[i])).toString().left(MaxNameLength);
    // The offset fields keep their current values when their keys are absent.
    if (settings.contains(QStringLiteral("isTimeOffset")))
        isTimeOffset = settings.value(QStringLiteral("isTimeOffset")).toBool();
    if (settings.contains(QStringLiteral("timeOffsetValue")))
        timeOffsetValue = settings.value(QStringLiteral("timeOffsetValue")).toInt();
    settings.endGroup();
}

void writeCustomDateSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("CustomDate"));
    for (int i = 0; i < 7; ++i)
        SettingsStore::setValue(settings, QLatin1String(weekKeys[i]), customWeekNames.value(i));
    for (int i = 0; i < 12; ++i)
        SettingsStore::setValue(settings, QLatin1String(monthKeys[i]), customMonthNames.value(i));
    SettingsStore::setValue(settings, QStringLiteral("isTimeOffset"), isTimeOffset);
    SettingsStore::setValue(settings, QStringLiteral("timeOffsetValue"), timeOffsetValue);
    settings.endGroup();
    SettingsStore::commit(settings);
}
