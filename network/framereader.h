#ifndef FRAMEREADER_H
#define FRAMEREADER_H

#include <QByteArray>
#include <QDataStream>

// Splits the byte stream of one remote-control connection into frames: a 32-bit big-endian length that does not
// count itself, then that many bytes of content (the command byte and its payload). Bytes go in as they arrive,
// split anywhere; complete frames come out in order, and a partial frame waits for the rest.
//
// A declared length above maxFrameLength stops the reader before anything is kept for that frame: the
// connection is to be closed, and the reader takes nothing more until reset().
class FrameReader
{
public:
    static constexpr quint32 maxFrameLength = 16 * 1024 * 1024;
    // Replies that a peer leaves untaken beyond this many bytes close its connection, so that requests sent
    // faster than their replies are read cannot make the program hold replies without end.
    static constexpr qint64 maxUnsentBytes = maxFrameLength;
    // Frames pass through a QDataStream of this version (17), big-endian, in both directions.
    static constexpr QDataStream::Version streamVersion = QDataStream::Qt_5_6;

    enum Result {
        NeedMore, // no complete frame yet
        Frame, // one frame's content was taken
        Oversized, // the declared length is too large: close the connection
    };

    void append(const QByteArray &bytes);
    // Takes the next complete frame's content into content.
    Result next(QByteArray *content);
    // Forgets everything received: the next byte starts a length field.
    void reset();

    // The declared length of the frame being received; 0 while waiting for a length field.
    quint32 blockSize() const { return m_haveLength ? m_blockSize : 0; }

private:
    QByteArray m_buffer;
    int m_pos = 0; // bytes of m_buffer already taken
    quint32 m_blockSize = 0;
    bool m_haveLength = false;
    bool m_refused = false;
};

#endif // FRAMEREADER_H
