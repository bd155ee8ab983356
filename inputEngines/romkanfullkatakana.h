/*
 * A Romkan that looks romaji up in the full-width katakana table, so "kya" becomes "キャ".
 */
#ifndef ROMKANFULLKATAKANA_H
#define ROMKANFULLKATAKANA_H

#include "romkan.h"

// Romaji to full-width katakana.
class RomkanFullKatakana : public Romkan
{
    Q_OBJECT

public:
    explicit RomkanFullKatakana(QObject *parent = nullptr);
    ~RomkanFullKatakana() override;

    bool convertLetters(ComposingText *text) override;
};

#endif // ROMKANFULLKATAKANA_H
