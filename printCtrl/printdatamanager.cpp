/*
 * Frames commands into packets, collects them in an open group and hands closed groups out oldest
 * first.
 */
#include "printdatamanager.h"

PrintDataManager::PrintDataManager(QObject *parent)
    : QObject(parent)
{
}

PrintDataManager::~PrintDataManager() = default;

void PrintDataManager::addPacket(const QByteArray &cmd, const QByteArray &data, const uchar &flag)
{
    QByteArray header = cmd;
    // With cmd "AB" and flag 0x02 the header is "A", 0x12, "B"; an empty cmd gets the flag byte
    // alone.
    header.insert(qMin(1, header.size()), char(flag | 0x10));
    m_packet = PrintPacket(header, header + data);
    m_group.append(m_packet);
}

void PrintDataManager::closeGroup()
{
    if (m_group.isEmpty())
        return;
    m_queue.append(m_group);
    m_group.clear(); // keeps the capacity for the next group
}

bool PrintDataManager::isEmpty() const
{
    return m_queue.isEmpty();
}

PrintPacketGroup PrintDataManager::takeGroup()
{
    if (m_queue.isEmpty())
        return PrintPacketGroup();
    return m_queue.takeFirst();
}

void PrintDataManager::clear()
{
    m_queue.clear();
}
