/*
 * Runs the shared romaji conversion with the half-width katakana table, which is built on the
 * first call.
 */
#include "romkanhalfkatakana.h"

#include "romajitable.h"

RomkanHalfKatakana::RomkanHalfKatakana(QObject *parent)
    : Romkan(parent)
{
}

RomkanHalfKatakana::~RomkanHalfKatakana() = default;

bool RomkanHalfKatakana::convertLetters(ComposingText *text)
{
    return convertByRomajiTable(text, RomajiTable::romajiToHalfKatakana());
}
