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

    // One reading of the clock for a pass over many items (a label loaded, the items refreshed): while a Pass
    // lives, now() in its thread answers the time it read first. Each reading of the local time looks the time
    // zone up three times. A fixed clock still wins.
    class Pass
    {
    public:
        Pass();
        ~Pass();
        Pass(const Pass &) = delete;
        Pass &operator=(const Pass &) = delete;
    };

private:
    SystemClock() = delete;
};

#endif // SYSTEMCLOCK_H
