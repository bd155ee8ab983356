/*
 * Runs the shared romaji conversion with the full-width katakana table, which is built on the
 * first call.
 */
#include "romkanfullkatakana.h"

#include "romajitable.h"

RomkanFullKatakana::RomkanFullKatakana(QObject *parent)
    : Romkan(parent)
{
}

RomkanFullKatakana::~RomkanFullKatakana() = default;

bool RomkanFullKatakana::convertLetters(ComposingText *text)
{
    return convertByRomajiTable(text, RomajiTable::romajiToFullKatakana());
}
