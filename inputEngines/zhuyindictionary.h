#ifndef ZHUYINDICTIONARY_H
#define ZHUYINDICTIONARY_H

#include "worddictionary.h"

// The characters of each Zhuyin syllable and tone (":/dict/dict_zhuyin.dat"). Row i belongs to syllable index i:
// empty when the syllable has no characters, otherwise five counts (tones 0 to 4) followed by the characters of
// tone 0, then tone 1, and so on.
class ZhuyinDictionary : public WordDictionary
{
public:
    // input: a syllable with or without its tone mark (none means the first tone).
    QStringList lookupWords(const QString &input) const override;
};

#endif // ZHUYINDICTIONARY_H
