/*
 * A Romkan that looks romaji up in the half-width katakana table, so "kya" becomes "ｷｬ".
 */
#ifndef ROMKANHALFKATAKANA_H
#define ROMKANHALFKATAKANA_H

#include "romkan.h"

// Romaji to half-width katakana.
class RomkanHalfKatakana : public Romkan
{
    Q_OBJECT

public:
    explicit RomkanHalfKatakana(QObject *parent = nullptr);
    ~RomkanHalfKatakana() override;

    bool convertLetters(ComposingText *text) override;
};

#endif // ROMKANHALFKATAKANA_H
