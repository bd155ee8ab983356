#ifndef WORDDICTIONARY_H
#define WORDDICTIONARY_H

#include <QString>
#include <QStringList>
#include <QVector>

// A dictionary kept as rows of 16-bit values, read from a file in the WordDictionaryFile format: a row count
// (u32), then per row a value count (u32) and the values (u16), big-endian unless the reader asks for
// little-endian; no header. Derived classes give the rows their meaning.
class WordDictionary
{
public:
    using Row = QVector<quint16>;

    virtual ~WordDictionary();

    // Empties the rows and reads fileName. Reading stops at the first count that runs past the end of the data
    // (the rows before it stay); false when the file cannot be opened or no row was read.
    virtual bool readFromFile(const QString &fileName, bool littleEndian);
    // The words for input, each one character long; empty when there are none.
    virtual QStringList lookupWords(const QString &input) const = 0;

    const QVector<Row> &rows() const { return m_rows; }

protected:
    QVector<Row> m_rows;
};

#endif // WORDDICTIONARY_H
