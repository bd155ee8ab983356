/*
 * Swaps TZ and calls tzset so the C library rereads it; m_had tells an unset TZ from an empty one,
 * so the destructor restores the old value or unsets TZ.
 */
#include "localzone.h"

#include <QtGlobal>

#include <ctime>

const QByteArray LocalZone::SummerTimeZone = QByteArrayLiteral("CET-1CEST,M3.5.0,M10.5.0/3");

LocalZone::LocalZone(const QByteArray &zone)
    : m_set(!zone.isEmpty())
    , m_had(qEnvironmentVariableIsSet("TZ"))
    , m_previous(qgetenv("TZ"))
{
    if (m_set) {
        qputenv("TZ", zone);
        tzset();
    }
}

LocalZone::~LocalZone()
{
    if (!m_set)
        return;
    if (m_had)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}
