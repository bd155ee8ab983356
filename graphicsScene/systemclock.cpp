#include "systemclock.h"

namespace {
QDateTime &fixedTime()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime SystemClock::now()
{
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}

void SystemClock::setFixed(const QDateTime &dateTime)
{
    fixedTime() = dateTime;
}

bool SystemClock::isFixed()
{
    return fixedTime().isValid();
}
