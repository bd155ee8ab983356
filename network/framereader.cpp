/*
 * Splits the received bytes into length-prefixed frames. append() adds bytes, and next() reads a
 * 4-byte length, then waits for that much content and hands out one frame per call. m_pos marks
 * the bytes already taken, which append() drops before growing.
 */
#include "framereader.h"

void FrameReader::append(const QByteArray &bytes)
{
    if (m_refused || bytes.isEmpty())
        return;
    // Drop what was taken before growing, so the buffer holds at most one frame and a batch.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

FrameReader::Result FrameReader::next(QByteArray *content)
{
    if (m_refused)
        return Oversized;
    const int available = m_buffer.size() - m_pos;
    if (!m_haveLength) {
        if (available < 4)
            return NeedMore;
        QDataStream in(QByteArray::fromRawData(m_buffer.constData() + m_pos, 4));
        in.setVersion(streamVersion);
        in >> m_blockSize;
        m_pos += 4;
        m_haveLength = true;
        if (m_blockSize > maxFrameLength) {
            // reset() clears m_refused, so the flag is set after it and holds until the next
            // reset().
            reset();
            m_refused = true;
            return Oversized;
        }
    }
    // The length stays read across NeedMore returns: length 10 with 6 content bytes waits without
    // reading the length field again.
    if (quint32(m_buffer.size() - m_pos) < m_blockSize)
        return NeedMore;
    *content = m_buffer.mid(m_pos, int(m_blockSize));
    m_pos += int(m_blockSize);
    m_haveLength = false;
    m_blockSize = 0;
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    return Frame;
}

void FrameReader::reset()
{
    m_buffer.clear();
    m_pos = 0;
    m_blockSize = 0;
    m_haveLength = false;
    m_refused = false;
}
