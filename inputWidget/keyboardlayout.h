#ifndef KEYBOARDLAYOUT_H
#define KEYBOARDLAYOUT_H

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The key table of one keyboard language: the texts of its character keys in key order (top row left to right,
// then the next row), how they split into rows, their texts while shift is on, the long-press alternates, the
// symbol list its symbol pages are cut from and the label of its Space key. The tables are constants for the
// whole run; KeyboardForm builds its character keys from them.
struct KeyboardLayout
{
    // How the key texts change while shift is on.
    enum class ShiftRule {
        UpperCaseEach, // each one-character text upper-cased one to one (QChar::toUpper)
        ShiftedUpperCased, // the shifted list, each entry upper-cased as a whole (QString::toUpper)
        Shifted, // the shifted list as it stands
        Unchanged // the same texts whatever the shift state
    };

    QStringList keys;
    QStringList shiftedKeys;
    ShiftRule shiftRule = ShiftRule::UpperCaseEach;
    // The dynamic property `key` of each key; empty where the keys carry none.
    QVector<int> keyCodes;
    // Character keys per row, top to bottom: the Backspace row, the Enter row, the five-row layouts' extra row,
    // the shift row.
    QVector<int> rowSizes;
    int extraRowLeadingStretch = 0;
    int extraRowTrailingStretch = 0;
    // Backspace's minimum width is 1.5 key widths of form width / this; 0 leaves it as the last build set it.
    int backspaceDivisor = 10;
    // (letter, alternates) pairs in the order they are tried on every key.
    QList<QPair<QString, QString>> alternates;
    const QStringList *symbols = nullptr;
    const char *spaceLabel = "";
    bool translateSpaceLabel = true;

    QString keyText(int index, bool shiftOn) const;
    int symbolPageCount() const;

    // The layout of a keyboard language (an InputContext::LanguageMode); English(UK) for 0, 2, 14 and every value
    // without a layout of its own.
    static const KeyboardLayout &forLanguage(int mode);
};

#endif // KEYBOARDLAYOUT_H
