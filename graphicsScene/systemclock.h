#ifndef SYSTEMCLOCK_H
#define SYSTEMCLOCK_H

#include <QDateTime>

// The clock that date, time and shift items and the clock display read. Tests fix it with setFixed() so that
// nothing races the real clock; an invalid date-time returns to the real clock.
class SystemClock
{
public:
    static QDateTime now();
    static void setFixed(const QDateTime &dateTime);
    static bool isFixed();

private:
    SystemClock() = delete;
};

#endif // SYSTEMCLOCK_H
