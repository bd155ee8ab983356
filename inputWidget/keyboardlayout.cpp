/*
 * Holds the key tables of the keyboard languages and looks them up by InputContext::LanguageMode.
 * Each table is a KeyboardLayout built once, at static initialization. It is made from a key
 * string split into one key per UTF-16 unit, a row split, optional shifted keys and long-press
 * alternates, a symbol list and a space-bar label. forLanguage hands out a reference into that
 * fixed hash and falls back to an English table for an unknown mode. keyText and symbolPageCount
 * derive a key's label under shift and the number of symbol pages from the table alone.
 */
#include "keyboardlayout.h"

#include "inputcontext.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// One entry per UTF-16 unit of a key string.
QStringList splitKeys(const QString &keyString)
{
    QStringList keys;
    keys.reserve(keyString.size());
    // A character outside the Basic Multilingual Plane would become two entries, one per
    // surrogate.
    for (const QChar c : keyString)
        keys << QString(c);
    return keys;
}

// Entries are separated by single spaces; "&&" is one entry.
const QStringList commonSymbolList = QStringLiteral("1 2 3 4 5 6 7 8 9 0 "
                                                    "@ # _ \" “ ” , ， . 。 "
                                                    "; ； : ： ' ’ 、 ! ！ ~ "
                                                    "～ + - * / = ÷ × √ ` "
                                                    "? ^ && % | ( ) （ ） [ "
                                                    "] 【 】 { } < > 《 》 $ "
                                                    "€ ￡ ￠ ￥ § — ／ ＼ · …… "
                                                    "—— → ← ↑ ↓ ■ □ ● ○ 『 "
                                                    "』 「 」 ★ ☆ ◆ ◇ π θ ℃ "
                                                    "© ® ≤ ≥")
                                         .split(QLatin1Char(' '));

// Arabic-Indic digits and "_", then the common symbols without their "_" and their last seven ("π" to "≥").
const QStringList arabicSymbolList
    = splitKeys(QStringLiteral("١٢٣٤٥٦٧٨٩٠_")) + commonSymbolList.mid(0, 12) + commonSymbolList.mid(13, 74);

// Extended Arabic-Indic digits, "؛", "؟" and "﷼", then the common symbols without their "_", their "!" and their
// last sixteen ("○" to "≥").
const QStringList persianSymbolList = splitKeys(QStringLiteral("۱۲۳۴۵۶۷۸۹۰؛؟﷼")) + commonSymbolList.mid(0, 12)
    + commonSymbolList.mid(13, 14) + commonSymbolList.mid(28, 50);

// 29 keys, shared by the English, German, Portuguese, Italian, Dutch, Vietnamese and Japanese
// tables.
const QString latinKeys = QStringLiteral("qwertyuiopasdfghjklzxcvbnm,.?");

// Row lengths from top to bottom. Every table here keeps their sum equal to its key count, for
// example 10 + 9 + 10 = 29 for latinKeys.
const QVector<int> rows29 { 10, 9, 10 };
const QVector<int> rows33 { 11, 11, 11 };

// The 26 letters carry the Qt key code of their upper-case letter, the three punctuation keys Qt::Key_Context1.
QVector<int> chineseKeyCodes()
{
    QVector<int> codes;
    for (const QChar c : QStringLiteral("qwertyuiopasdfghjklzxcvbnm"))
        codes << c.toUpper().unicode();
    // One code per key of the Chinese table, in the same order: 26 letters plus three full-width
    // punctuation keys, 29 in all.
    codes << Qt::Key_Context1 << Qt::Key_Context1 << Qt::Key_Context1;
    return codes;
}

// Serves the tables whose keys are one string with no shifted set; the shift rule stays at its
// default. label is stored as given, and translated says whether the label was marked for
// translation under the KeyboardForm context.
KeyboardLayout keyStringLayout(const QString &keyString, const QVector<int> &rowSizes, int divisor,
    const QList<QPair<QString, QString>> &alternates, const char *label, bool translated = true)
{
    KeyboardLayout layout;
    layout.keys = splitKeys(keyString);
    layout.rowSizes = rowSizes;
    layout.backspaceDivisor = divisor;
    layout.alternates = alternates;
    // Points at a namespace-level list that lives as long as the program, so the tables share it
    // instead of each holding its own copy.
    layout.symbols = &commonSymbolList;
    layout.spaceLabel = label;
    layout.translateSpaceLabel = translated;
    return layout;
}

KeyboardLayout englishLayout()
{
    return keyStringLayout(latinKeys, rows29, 10,
        { { QStringLiteral("e"), QStringLiteral("ēêëèé") }, { QStringLiteral("u"), QStringLiteral("ūüùûú") },
            { QStringLiteral("i"), QStringLiteral("ìïīîí") }, { QStringLiteral("o"), QStringLiteral("õōøœòöôó") },
            { QStringLiteral("a"), QStringLiteral("æãåāàáâä") }, { QStringLiteral("s"), QStringLiteral("ß") },
            { QStringLiteral("c"), QStringLiteral("ç") }, { QStringLiteral("n"), QStringLiteral("ñ") } },
        QT_TRANSLATE_NOOP("KeyboardForm", "English(UK)"));
}

KeyboardLayout chineseLayout()
{
    // Full-width comma, full stop and question mark close the last row, keeping 29 keys for
    // rows29.
    KeyboardLayout layout = keyStringLayout(QStringLiteral("qwertyuiopasdfghjklzxcvbnm，。？"), rows29, 10, {},
        QT_TRANSLATE_NOOP("KeyboardForm", "简体中文"));
    // Under shift, keyText returns the plain key, so the labels never change.
    layout.shiftRule = KeyboardLayout::ShiftRule::Unchanged;
    layout.keyCodes = chineseKeyCodes();
    return layout;
}

KeyboardLayout arabicLayout()
{
    // 33 keys, 11 per row for rows33.
    KeyboardLayout layout = keyStringLayout(
        QStringLiteral("ضصثقفغعهخحجشسيبلاتنمكطذءؤرىةوزظد،"), rows33, 11, {}, QT_TRANSLATE_NOOP("KeyboardForm", "عربي"));
    // 97 symbols (11 + 12 + 74) over 33 keys give (97 + 32) / 33 = 3 symbol pages.
    layout.symbols = &arabicSymbolList;
    return layout;
}

KeyboardLayout thaiLayout()
{
    KeyboardLayout layout;
    // Combining vowel and tone marks by their code points; six shifted keys are a single space.
    layout.keys = splitKeys(QStringLiteral("ๆๅภถ\u0E38\u0E36คตจขช"
                                           "ไำพะ\u0E31\u0E35รนยบล"
                                           "ฟหกดเ\u0E49\u0E48าสวง"
                                           "ผปแอ\u0E34\u0E37ทมใฝ"));
    // Lines up with keys index for index, 43 entries each, which the shifted rules in keyText rely
    // on.
    layout.shiftedKeys = splitKeys(QStringLiteral("๑๒๓๔\u0E39 ๕๖๗๘๙"
                                                  "฿ฎฑธ\u3002\u0E4Aณฯญฐ "
                                                  "ฤฆฏโฌ\u0E47\u0E4Bษศซ "
                                                  "  ฉฮ\u0E3A\u0E4C ฒฬฦ"));
    layout.shiftRule = KeyboardLayout::ShiftRule::ShiftedUpperCased;
    // 11 + 11 + 11 + 10 = 43, the key count.
    layout.rowSizes = { 11, 11, 11, 10 };
    layout.extraRowLeadingStretch = 1;
    layout.extraRowTrailingStretch = 1;
    layout.symbols = &commonSymbolList;
    layout.spaceLabel = QT_TRANSLATE_NOOP("KeyboardForm", "ไทย");
    return layout;
}

KeyboardLayout koreanLayout()
{
    KeyboardLayout layout;
    layout.keys = splitKeys(QStringLiteral("ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ,.'"));
    // Shift gives the double consonants of the first five keys.
    layout.shiftedKeys = splitKeys(QStringLiteral("ㅃㅉㄸㄲㅆ")) + layout.keys.mid(5);
    // keyText takes shiftedKeys as is. Index 0 gives "ㅃ", and from index 5 on the shifted key
    // equals the plain one, since that tail is copied from keys.
    layout.shiftRule = KeyboardLayout::ShiftRule::Shifted;
    layout.rowSizes = rows29;
    layout.symbols = &commonSymbolList;
    layout.spaceLabel = QT_TRANSLATE_NOOP("KeyboardForm", "한국어");
    return layout;
}

KeyboardLayout zhuyinLayout()
{
    KeyboardLayout layout;
    layout.keys = splitKeys(QStringLiteral("ㄅㄉˇˋㄓˊ˙ㄚㄞㄢㄦ"
                                           "ㄆㄊㄍㄐㄔㄗㄧㄛㄟㄣ"
                                           "ㄇㄋㄎㄑㄕㄘㄨㄜㄠㄤ"
                                           "ㄈㄌㄏㄒㄖㄙㄩㄝㄡㄥ"));
    layout.shiftRule = KeyboardLayout::ShiftRule::Unchanged;
    // 41 keys. Because shift is Unchanged, no shifted set is needed.
    layout.rowSizes = { 11, 10, 10, 10 };
    layout.extraRowLeadingStretch = 2;
    layout.backspaceDivisor = 0;
    layout.symbols = &commonSymbolList;
    layout.spaceLabel = QT_TRANSLATE_NOOP("KeyboardForm", "注音");
    return layout;
}

KeyboardLayout persianLayout()
{
    KeyboardLayout layout;
    // 33 keys, split 12, 11 and 10.
    layout.keys = splitKeys(QStringLiteral("ضصثقفغعهخحجچ"
                                           "شسیبلاتنمکگ"
                                           "ظطزرذدپو،."));
    // Combining marks by their code points; eleven shifted keys are a single space.
    layout.shiftedKeys = splitKeys(QStringLiteral("\u0652\u064C\u064D\u064B\u064F\u0650\u064E\u0651    "
                                                  " \u064Fيإأآة    "
                                                  "ك\u0653ژ\u0670ء  ؤ،."));
    layout.shiftRule = KeyboardLayout::ShiftRule::Shifted;
    layout.rowSizes = { 12, 11, 10 };
    layout.backspaceDivisor = 11;
    // 89 symbols (13 + 12 + 14 + 50) over 33 keys give 3 pages.
    layout.symbols = &persianSymbolList;
    layout.spaceLabel = QT_TRANSLATE_NOOP("KeyboardForm", "فارسی");
    return layout;
}

// One table per mode. QHash::insert replaces an existing entry, so a mode inserted twice keeps
// only its last table. Modes left out get the fallback from forLanguage.
QHash<int, KeyboardLayout> buildLayouts()
{
    using Mode = InputContext::LanguageMode;
    QHash<int, KeyboardLayout> layouts;
    layouts.insert(Mode::English, englishLayout());
    layouts.insert(Mode::Chinese, chineseLayout());
    layouts.insert(Mode::German,
        keyStringLayout(latinKeys, rows29, 10, { { QStringLiteral("a"), QStringLiteral("öäüß") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Deutsche")));
    layouts.insert(Mode::Portuguese,
        keyStringLayout(latinKeys, rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("ēęėëêéè") }, { QStringLiteral("u"), QStringLiteral("ūùûüú") },
                { QStringLiteral("i"), QStringLiteral("īïįìîí") }, { QStringLiteral("o"), QStringLiteral("ºōøœöòôõó") },
                { QStringLiteral("a"), QStringLiteral("äåæªáãàâ") }, { QStringLiteral("c"), QStringLiteral("čçć") } },
            "Português", false));
    layouts.insert(Mode::Italian,
        keyStringLayout(latinKeys, rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("ėëęēéèê") }, { QStringLiteral("u"), QStringLiteral("ūûüúù") },
                { QStringLiteral("i"), QStringLiteral("īïįîíì") }, { QStringLiteral("o"), QStringLiteral("ºōøœõöôóò") },
                { QStringLiteral("a"), QStringLiteral("æãåāªàáâä") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Italiano")));
    layouts.insert(Mode::Spanish,
        keyStringLayout(QStringLiteral("qwertyuiopasdfghjklzxcvbnmñ,."), rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("ėêęēèéë") }, { QStringLiteral("u"), QStringLiteral("ūûüúù") },
                { QStringLiteral("i"), QStringLiteral("īïįîíì") }, { QStringLiteral("o"), QStringLiteral("ºōøœõöôóò") },
                { QStringLiteral("a"), QStringLiteral("æãåāªàáâä") }, { QStringLiteral("c"), QStringLiteral("čçć") },
                { QStringLiteral("n"), QStringLiteral("ńñ") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Español")));
    layouts.insert(Mode::Dutch,
        keyStringLayout(latinKeys, rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("ėêęēèéë") }, { QStringLiteral("y"), QStringLiteral("ĳý") },
                { QStringLiteral("u"), QStringLiteral("ūûüúù") }, { QStringLiteral("i"), QStringLiteral("ĳīîįïìí") },
                { QStringLiteral("o"), QStringLiteral("ōøœõòöôó") },
                { QStringLiteral("a"), QStringLiteral("æãåāªàáâä") }, { QStringLiteral("n"), QStringLiteral("ńñ") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Nederlands")));
    // The Russian label begins with a Latin capital P.
    layouts.insert(Mode::Russian,
        keyStringLayout(QStringLiteral("йцукенгшщзхфывапролджэячсмитьбю,."), rows33, 11, {},
            QT_TRANSLATE_NOOP("KeyboardForm", "Pусский")));
    layouts.insert(Mode::Arabic, arabicLayout());
    layouts.insert(Mode::French,
        keyStringLayout(QStringLiteral("azertyuiopqsdfghjklmwxcvbn,.?"), rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("ėëęēèéê") }, { QStringLiteral("u"), QStringLiteral("ūüùûú") },
                { QStringLiteral("i"), QStringLiteral("ìïīîí") }, { QStringLiteral("o"), QStringLiteral("õōøœòöôó") },
                { QStringLiteral("a"), QStringLiteral("äãåāªàâæá") }, { QStringLiteral("c"), QStringLiteral("ćçč") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Français")));
    layouts.insert(Mode::Thai, thaiLayout());
    layouts.insert(Mode::Korean, koreanLayout());
    // "ψ" stands twice, as key 5 and key 22.
    layouts.insert(Mode::Greek,
        keyStringLayout(QStringLiteral("ςερτψυθιοπασδφγηξκλζχψωβνμ,.?"), rows29, 10,
            { { QStringLiteral("ε"), QStringLiteral("έ") }, { QStringLiteral("υ"), QStringLiteral("ύϋΰ") },
                { QStringLiteral("ι"), QStringLiteral("ίϊΐ") }, { QStringLiteral("ο"), QStringLiteral("ό") },
                { QStringLiteral("α"), QStringLiteral("ά") }, { QStringLiteral("η"), QStringLiteral("ή") },
                { QStringLiteral("ω"), QStringLiteral("ώ") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Ελληνικά")));
    layouts.insert(Mode::Zhuyin, zhuyinLayout());
    layouts.insert(Mode::Vietnamese,
        keyStringLayout(latinKeys, rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("èéẻẽẹêềếểễệ") },
                { QStringLiteral("u"), QStringLiteral("ưừứửữựùúủũụ") },
                { QStringLiteral("i"), QStringLiteral("ìíỉĩị") },
                { QStringLiteral("o"), QStringLiteral("ơờớởỡợòóỏõọôồốổỗộ") },
                { QStringLiteral("a"), QStringLiteral("àáảãạăằắẳẵặâầấẩẫậ") },
                { QStringLiteral("s"), QStringLiteral("š") }, { QStringLiteral("d"), QStringLiteral("đ") },
                { QStringLiteral("n"), QStringLiteral("ñ") }, { QStringLiteral("y"), QStringLiteral("ỳýỷỹỵ") },
                { QStringLiteral("z"), QStringLiteral("ž") } },
            QT_TRANSLATE_NOOP("KeyboardForm", "Tiếng Việt")));
    layouts.insert(Mode::Persian, persianLayout());
    // "ı" (dotless) is key 8, "i" key 23.
    layouts.insert(Mode::Turkey,
        keyStringLayout(QStringLiteral("qwertyuıopğüasdfghjklşizxcvbnmöç,."), { 12, 11, 11 }, 10,
            { { QStringLiteral("a"), QStringLiteral("å") }, { QStringLiteral("s"), QStringLiteral("š") },
                { QStringLiteral("z"), QStringLiteral("ž") } },
            "Türkiye", false));
    layouts.insert(Mode::Hungarian,
        keyStringLayout(QStringLiteral("qwertzuiopasdfghjklyxcvbnm,.?"), rows29, 10,
            { { QStringLiteral("e"), QStringLiteral("é") }, { QStringLiteral("z"), QStringLiteral("ž") },
                { QStringLiteral("u"), QStringLiteral("úűü") }, { QStringLiteral("i"), QStringLiteral("í") },
                { QStringLiteral("o"), QStringLiteral("óőö") }, { QStringLiteral("a"), QStringLiteral("åäá") },
                { QStringLiteral("s"), QStringLiteral("š") } },
            "Magyar", false));
    layouts.insert(Mode::Mongolian,
        keyStringLayout(QStringLiteral("фцужэнгшүзкейыбөахролдпюячёсмитьв"), { 12, 12, 9 }, 10, {}, "Монгол", false));
    layouts.insert(Mode::Japanese, keyStringLayout(latinKeys, rows29, 10, {}, "日本語", false));
    layouts.insert(Mode::Swedish,
        keyStringLayout(QStringLiteral("qwertyuiopåasdfghjklöäzxcvbnm,.-"), { 11, 11, 10 }, 10,
            { { QStringLiteral("ä"), QStringLiteral("æ") } }, QT_TRANSLATE_NOOP("KeyboardForm", "Svenska")));
    return layouts;
}

// Namespace-scope objects of one file are initialized in order of definition. The symbol lists,
// latinKeys and row tables above are therefore ready before buildLayouts runs; moving this line
// above them would build tables from empty lists.
const QHash<int, KeyboardLayout> layouts = buildLayouts();
// Built separately from the hash, so the fallback exists even for a mode the hash lacks.
const KeyboardLayout fallbackLayout = englishLayout();

} // namespace

QString KeyboardLayout::keyText(int index, bool shiftOn) const
{
    // Without shift every rule gives the plain key.
    if (!shiftOn)
        return keys.at(index);
    switch (shiftRule) {
    case ShiftRule::UpperCaseEach:
        // Only the first UTF-16 unit is kept and upper-cased: "a" gives "A".
        return QString(keys.at(index).at(0).toUpper());
    case ShiftRule::ShiftedUpperCased:
        // The shifted key is upper-cased; a shifted space stays a space.
        return shiftedKeys.at(index).toUpper();
    case ShiftRule::Shifted:
        return shiftedKeys.at(index);
    case ShiftRule::Unchanged:
        break;
    }
    return keys.at(index);
}

int KeyboardLayout::symbolPageCount() const
{
    // Ceiling of symbols over keys. The common list has 94 symbols, so a 29-key table gets (94 +
    // 28) / 29 = 4 pages, the last holding 94 - 87 = 7 symbols. It needs a non-empty key list,
    // which every table here has.
    return (symbols->size() + keys.size() - 1) / keys.size();
}

const KeyboardLayout &KeyboardLayout::forLanguage(int mode)
{
    const auto found = layouts.constFind(mode);
    // The reference stays valid for the life of the program, because the hash is const and never
    // changes after static initialization.
    return found == layouts.constEnd() ? fallbackLayout : *found;
}
