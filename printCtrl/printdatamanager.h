#ifndef PRINTDATAMANAGER_H
#define PRINTDATAMANAGER_H

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QVector>

// One packet for the print engine: (header, frame = header + data).
using PrintPacket = QPair<QByteArray, QByteArray>;
using PrintPacketGroup = QVector<PrintPacket>;

// Queue of packet groups for one print channel: packets are added to an open group, a closed group joins the
// queue, the oldest group is taken first.
class PrintDataManager : public QObject
{
    Q_OBJECT

public:
    explicit PrintDataManager(QObject *parent = nullptr);
    ~PrintDataManager() override;

    // header = cmd with (flag | 0x10) inserted after its first byte; the packet is appended to the open group.
    void addPacket(const QByteArray &cmd, const QByteArray &data, const uchar &flag);
    // Queues the open group unless it is empty, and starts a new one.
    void closeGroup();
    // Whether no closed group waits (the open group does not count).
    bool isEmpty() const;
    // Removes and returns the oldest closed group; an empty group when none waits.
    PrintPacketGroup takeGroup();
    // Drops every closed group; the open group stays.
    void clear();

    const PrintPacketGroup &openGroup() const { return m_group; }
    const PrintPacket &lastPacket() const { return m_packet; }

private:
    PrintPacketGroup m_group;
    QVector<PrintPacketGroup> m_queue;
    PrintPacket m_packet;
};

#endif // PRINTDATAMANAGER_H
