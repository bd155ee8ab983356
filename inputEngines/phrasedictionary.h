#ifndef PHRASEDICTIONARY_H
#define PHRASEDICTIONARY_H

#include "worddictionary.h"

// The characters that often follow a character (":/dict/dict_phrases.dat"), in three rows: the key characters
// (ascending), for each key the start of its followers in the third row, and the followers. A key owns the
// followers from its start up to the next key's start (the last key up to the end).
class PhraseDictionary : public WordDictionary
{
public:
    // word: exactly one character.
    QStringList lookupWords(const QString &word) const override;
};

#endif // PHRASEDICTIONARY_H
