#include "worddictionary.h"

#include "enginetrace.h"

#include <QFile>
#include <QtEndian>

namespace {

// Reads the values of the data through a cursor that never passes its end.
class Reader
{
public:
    Reader(const QByteArray &data, bool littleEndian)
        : m_pos(reinterpret_cast<const uchar *>(data.constData()))
        , m_end(m_pos + data.size())
        , m_littleEndian(littleEndian)
    {
    }

    qint64 bytesLeft() const { return m_end - m_pos; }

    bool readCount(quint32 &value)
    {
        if (bytesLeft() < 4)
            return false;
        value = m_littleEndian ? qFromLittleEndian<quint32>(m_pos) : qFromBigEndian<quint32>(m_pos);
        m_pos += 4;
        return true;
    }

    // The next count values as one row; false (nothing taken) when fewer values are left.
    bool readRow(quint32 count, WordDictionary::Row &row)
    {
        if (qint64(count) * 2 > bytesLeft())
            return false;
        row.resize(int(count));
        quint16 *out = row.data();
        for (quint32 i = 0; i < count; ++i, m_pos += 2)
            out[i] = m_littleEndian ? qFromLittleEndian<quint16>(m_pos) : qFromBigEndian<quint16>(m_pos);
        return true;
    }

private:
    const uchar *m_pos;
    const uchar *m_end;
    bool m_littleEndian;
};

} // namespace

WordDictionary::~WordDictionary() = default;

bool WordDictionary::readFromFile(const QString &fileName, bool littleEndian)
{
    m_rows.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcEngine) << "cannot open dictionary" << fileName << file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    Reader reader(data, littleEndian);
    quint32 rowCount = 0;
    if (!reader.readCount(rowCount)) {
        qCDebug(lcEngine) << "dictionary without rows" << fileName;
        return false;
    }
    // Each row takes at least its count: never reserve more rows than the data can hold.
    m_rows.reserve(int(qMin<qint64>(rowCount, reader.bytesLeft() / 4)));
    for (quint32 i = 0; i < rowCount; ++i) {
        quint32 count = 0;
        Row row;
        if (!reader.readCount(count) || !reader.readRow(count, row)) {
            qCDebug(lcEngine) << "dictionary" << fileName << "ends early: row" << i << "of" << rowCount;
            break;
        }
        m_rows.append(row);
    }
    return !m_rows.isEmpty();
}
