#ifndef LOCALZONE_H
#define LOCALZONE_H

#include <QByteArray>

// Sets the process's local time zone while it lives (TZ, then tzset); an empty zone changes nothing. The previous
// zone, or its absence, comes back afterwards.
class LocalZone
{
public:
    // Central European time with summer time (02:00 to 03:00 skipped on the last Sunday of March), as a POSIX
    // rule: needs no zone database.
    static const QByteArray SummerTimeZone;

    explicit LocalZone(const QByteArray &zone);
    ~LocalZone();
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_set;
    bool m_had;
    QByteArray m_previous;
};

#endif // LOCALZONE_H
