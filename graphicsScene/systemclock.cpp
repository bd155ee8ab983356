#include "systemclock.h"

namespace {
QDateTime &fixedTime()
{
    static QDateTime fixed;
    return fixed;
}

// The open passes of this thread and the time they read (invalid until the first reading).
thread_local int passDepth = 0;
thread_local QDateTime passTime;
} // namespace

QDateTime SystemClock::now()
{
    if (fixedTime().isValid())
        return fixedTime();
    if (passDepth == 0)
        return QDateTime::currentDateTime();
    if (!passTime.isValid())
        passTime = QDateTime::currentDateTime();
    return passTime;
}

void SystemClock::setFixed(const QDateTime &dateTime)
{
    fixedTime() = dateTime;
}

bool SystemClock::isFixed()
{
    return fixedTime().isValid();
}

SystemClock::Pass::Pass()
{
    ++passDepth;
}

SystemClock::Pass::~Pass()
{
    if (--passDepth == 0)
        passTime = QDateTime();
}
