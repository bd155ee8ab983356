/*
 * Resets the peak resident size through /proc/self/clear_refs and reads VmHWM from
 * /proc/self/status. m_start stays -1 when the reset cannot be written, which isKnown reports.
 */
#include "peakmemory.h"

#include <QFile>

namespace {

// The peak resident size in KiB, -1 when unknown.
qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For example, "VmHWM:    1234 kB" gives "1234 kB" after the prefix, then 1234.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

PeakMemory::PeakMemory()
    : m_start(-1)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
        clear.close();
        m_start = peakKiB();
    }
}

qint64 PeakMemory::growthKiB() const
{
    return peakKiB() - m_start;
}
