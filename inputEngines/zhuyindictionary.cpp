/*
 * Finds the characters for one zhuyin syllable and tone. The syllable picks the row; its first
 * toneCount values are per-tone counts, followed by the characters grouped by tone.
 */
#include "zhuyindictionary.h"

#include "zhuyinsyllabletable.h"

QStringList ZhuyinDictionary::lookupWords(const QString &input) const
{
    const QStringList parts = ZhuyinSyllableTable::splitTone(input);
    if (parts.isEmpty())
        return {};
    const int index = ZhuyinSyllableTable::syllableIndexOf(parts.at(0));
    if (index < 0 || index >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index);
    const int tones = ZhuyinSyllableTable::toneCount();
    if (row.size() < tones)
        return {};
    const int tone = ZhuyinSyllableTable::toneIndexOf(parts.at(1).at(0));
    int start = tones;
    int end = tones;
    // Example: five tones with counts 2, 0, 3, 0, 1 and tone 2 give start 7 and end 11, so the
    // words are entries 7 to 9.
    for (int t = 0; t < tones; ++t) {
        end += row.at(t);
        if (t < tone)
            start += row.at(t);
    }
    // A row shorter than its counts say is damaged: it gives nothing.
    if (row.size() < end)
        return {};
    QStringList words;
    const int count = row.at(tone);
    words.reserve(count);
    for (int i = start; i < start + count; ++i)
        words << QString(QChar(row.at(i)));
    return words;
}
