/*
 * Answers a one-character lookup from three rows: a binary search of the key row finds the
 * character, and its followers are the slice of the third row from its start up to the next key's
 * start. The row count and the start row are checked again on every lookup, so a damaged file
 * gives an empty list.
 */
#include "phrasedictionary.h"

#include <algorithm>

namespace {

enum { KeyRow, StartRow, FollowerRow, RowCount };

// The starts must match the keys one to one, never step back and stay inside the followers.
bool startsAreSound(const WordDictionary::Row &keys, const WordDictionary::Row &starts, int followerCount)
{
    // With the starts ascending and none past the follower count, from <= to <= followers.size()
    // holds for every key.
    if (starts.size() != keys.size())
        return false;
    quint16 previous = 0;
    for (quint16 start : starts) {
        if (start < previous || start > followerCount)
            return false;
        previous = start;
    }
    return true;
}

} // namespace

QStringList PhraseDictionary::lookupWords(const QString &word) const
{
    if (word.size() != 1 || m_rows.size() != RowCount)
        return {};
    const Row &keys = m_rows.at(KeyRow);
    const Row &starts = m_rows.at(StartRow);
    const Row &followers = m_rows.at(FollowerRow);
    if (!startsAreSound(keys, starts, followers.size()))
        return {};
    const quint16 key = word.at(0).unicode();
    // This is a binary search, so the key row must be ascending as the file stores it.
    const auto found = std::lower_bound(keys.cbegin(), keys.cend(), key);
    if (found == keys.cend() || *found != key)
        return {};
    const int i = int(found - keys.cbegin());
    const int from = starts.at(i);
    // Example: starts 0 and 3 over five followers give the first key followers 0 to 2 and the last
    // key followers 3 to 4.
    const int to = i + 1 < starts.size() ? starts.at(i + 1) : followers.size();
    QStringList words;
    words.reserve(qMax(0, to - from));
    for (int j = from; j < to; ++j)
        words << QString(QChar(followers.at(j)));
    return words;
}
