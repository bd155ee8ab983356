#ifndef ROMKAN_H
#define ROMKAN_H

#include "letterconverter.h"

class RomajiTable;

// Romaji to hiragana: the last (up to four) segments before the layer-1 cursor, longest first, are looked up in
// a romaji table and replaced by the value's segments.
class Romkan : public LetterConverter
{
    Q_OBJECT

public:
    explicit Romkan(QObject *parent = nullptr);
    ~Romkan() override;

    bool convertLetters(ComposingText *text) override;

    // The shared routine of the three romaji converters.
    static bool convertByRomajiTable(ComposingText *text, const RomajiTable &table);
};

#endif // ROMKAN_H
