/*
 * Holds the romaji, kana and letter tables as parallel arrays of UTF-8 keys and values, and looks
 * values up by binary search over the keys. Four tables are constant arrays wrapped in constexpr
 * RomajiTable objects. The two romaji-to-katakana tables are built at first use by DerivedTable:
 * it runs each hiragana value through a kana table, re-sorts the rows, and keeps the strings alive
 * for the table that points into them. Lookup depends on every key array being in strcmp order, so
 * a new row must be placed by byte order.
 */
#include "romajitable.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every table's keys are in strcmp order.

// Romaji, the printable ASCII characters that are not letters, the yen sign and the empty key. Line n of the
// values holds the values of line n of the keys.
// clang-format off
const char *const HiraganaKeys[] = {
    "", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+",
    ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", ";", "<", "=", ">", "?", "@", "[", "\\", "]",
    "^", "_", "`", "a", "ba", "bb", "be", "bi", "bo", "bu", "bya", "bye",
    "byi", "byo", "byu", "ca", "cc", "ce", "cha", "che", "chi", "cho", "chu", "ci",
    "co", "cu", "cya", "cye", "cyi", "cyo", "cyu", "da", "dd", "de", "dha", "dhe",
    "dhi", "dho", "dhu", "di", "do", "du", "dwa", "dwe", "dwi", "dwo", "dwu", "dya",
    "dye", "dyi", "dyo", "dyu", "e", "fa", "fe", "ff", "fi", "fo", "fu", "fwa",
    "fwe", "fwi", "fwo", "fwu", "fya", "fye", "fyi", "fyo", "fyu", "ga", "ge", "gg",
    "gi", "go", "gu", "gwa", "gwe", "gwi", "gwo", "gwu", "gya", "gye", "gyi", "gyo",
    "gyu", "ha", "he", "hh", "hi", "ho", "hu", "hya", "hye", "hyi", "hyo", "hyu",
    "i", "ja", "je", "ji", "jj", "jo", "ju", "jya", "jye", "jyi", "jyo", "jyu",
    "ka", "ke", "ki", "kk", "ko", "ku", "kwa", "kya", "kye", "kyi", "kyo", "kyu",
    "la", "le", "li", "ll", "lo", "ltsu", "ltu", "lu", "lwa", "lya", "lye", "lyi",
    "lyo", "lyu", "ma", "me", "mi", "mm", "mo", "mu", "mya", "mye", "myi", "myo",
    "myu", "na", "nb", "nc", "nd", "ne", "nf", "ng", "nh", "ni", "nj", "nk",
    "nl", "nm", "nn", "no", "np", "nq", "nr", "ns", "nt", "nu", "nv", "nw",
    "nx", "nya", "nye", "nyi", "nyo", "nyu", "nz", "o", "pa", "pe", "pi", "po",
    "pp", "pu", "pya", "pye", "pyi", "pyo", "pyu", "qa", "qe", "qi", "qo", "qq",
    "qu", "qwa", "qwe", "qwi", "qwo", "qwu", "qya", "qye", "qyi", "qyo", "qyu", "ra",
    "re", "ri", "ro", "rr", "ru", "rya", "rye", "ryi", "ryo", "ryu", "sa", "se",
    "sha", "she", "shi", "sho", "shu", "si", "so", "ss", "su", "swa", "swe", "swi",
    "swo", "swu", "sya", "sye", "syi", "syo", "syu", "ta", "te", "tha", "the", "thi",
    "tho", "thu", "ti", "to", "tsa", "tse", "tsi", "tso", "tsu", "tt", "tu", "twa",
    "twe", "twi", "two", "twu", "tya", "tye", "tyi", "tyo", "tyu", "u", "va", "ve",
    "vi", "vo", "vu", "vv", "vya", "vye", "vyi", "vyo", "vyu", "wa", "we", "wha",
    "whe", "whi", "who", "whu", "wi", "wo", "wu", "ww", "xa", "xe", "xi", "xn",
    "xo", "xtu", "xu", "xwa", "xx", "xya", "xye", "xyi", "xyo", "xyu", "ya", "ye",
    "yi", "yo", "yu", "yy", "za", "ze", "zi", "zo", "zu", "zya", "zye", "zyi",
    "zyo", "zyu", "zz", "{", "|", "}", "~", "¥",
};

// The empty key maps to a small tsu. Doubled consonants such as "bb" map to a small tsu followed
// by the consonant, which Romkan splits off so it can start the next syllable.
const char *const HiraganaValues[] = {
    "っ", "！", "＂", "＃", "＄", "％", "＆", "＇", "（", "）", "＊", "＋",
    "、", "ー", "。", "・", "０", "１", "２", "３", "４", "５", "６", "７",
    "８", "９", "：", "；", "＜", "＝", "＞", "？", "＠", "「", "＼", "」",
    "＾", "＿", "｀", "あ", "ば", "っb", "べ", "び", "ぼ", "ぶ", "びゃ", "びぇ",
    "びぃ", "びょ", "びゅ", "か", "っc", "せ", "ちゃ", "ちぇ", "ち", "ちょ", "ちゅ", "し",
    "こ", "く", "ちゃ", "ちぇ", "ちぃ", "ちょ", "ちゅ", "だ", "っd", "で", "でゃ", "でぇ",
    "でぃ", "でょ", "でゅ", "ぢ", "ど", "づ", "どぁ", "どぇ", "どぃ", "どぉ", "どぅ", "ぢゃ",
    "ぢぇ", "ぢぃ", "ぢょ", "ぢゅ", "え", "ふぁ", "ふぇ", "っf", "ふぃ", "ふぉ", "ふ", "ふぁ",
    "ふぇ", "ふぃ", "ふぉ", "ふぅ", "ふゃ", "ふぇ", "ふぃ", "ふょ", "ふゅ", "が", "げ", "っg",
    "ぎ", "ご", "ぐ", "ぐぁ", "ぐぇ", "ぐぃ", "ぐぉ", "ぐぅ", "ぎゃ", "ぎぇ", "ぎぃ", "ぎょ",
    "ぎゅ", "は", "へ", "っh", "ひ", "ほ", "ふ", "ひゃ", "ひぇ", "ひぃ", "ひょ", "ひゅ",
    "い", "じゃ", "じぇ", "じ", "っj", "じょ", "じゅ", "じゃ", "じぇ", "じぃ", "じょ", "じゅ",
    "か", "け", "き", "っk", "こ", "く", "くぁ", "きゃ", "きぇ", "きぃ", "きょ", "きゅ",
    "ぁ", "ぇ", "ぃ", "っl", "ぉ", "っ", "っ", "ぅ", "ゎ", "ゃ", "ぇ", "ぃ",
    "ょ", "ゅ", "ま", "め", "み", "っm", "も", "む", "みゃ", "みぇ", "みぃ", "みょ",
    "みゅ", "な", "んb", "んc", "んd", "ね", "んf", "んg", "んh", "に", "んj", "んk",
    "んl", "んm", "ん", "の", "んp", "んq", "んr", "んs", "んt", "ぬ", "んv", "んw",
    "んx", "にゃ", "にぇ", "にぃ", "にょ", "にゅ", "んz", "お", "ぱ", "ぺ", "ぴ", "ぽ",
    "っp", "ぷ", "ぴゃ", "ぴぇ", "ぴぃ", "ぴょ", "ぴゅ", "くぁ", "くぇ", "くぃ", "くぉ", "っq",
    "く", "くぁ", "くぇ", "くぃ", "くぉ", "くぅ", "くゃ", "くぇ", "くぃ", "くょ", "くゅ", "ら",
    "れ", "り", "ろ", "っr", "る", "りゃ", "りぇ", "りぃ", "りょ", "りゅ", "さ", "せ",
    "しゃ", "しぇ", "し", "しょ", "しゅ", "し", "そ", "っs", "す", "すぁ", "すぇ", "すぃ",
    "すぉ", "すぅ", "しゃ", "しぇ", "しぃ", "しょ", "しゅ", "た", "て", "てゃ", "てぇ", "てぃ",
    "てょ", "てゅ", "ち", "と", "つぁ", "つぇ", "つぃ", "つぉ", "つ", "っt", "つ", "とぁ",
    "とぇ", "とぃ", "とぉ", "とぅ", "ちゃ", "ちぇ", "ちぃ", "ちょ", "ちゅ", "う", "ヴぁ", "ヴぇ",
    "ヴぃ", "ヴぉ", "ヴ", "っv", "ヴゃ", "ヴぇ", "ヴぃ", "ヴょ", "ヴゅ", "わ", "うぇ", "うぁ",
    "うぇ", "うぃ", "うぉ", "う", "うぃ", "を", "う", "っw", "ぁ", "ぇ", "ぃ", "ん",
    "ぉ", "っ", "ぅ", "ゎ", "っx", "ゃ", "ぇ", "ぃ", "ょ", "ゅ", "や", "いぇ",
    "い", "よ", "ゆ", "っy", "ざ", "ぜ", "じ", "ぞ", "ず", "じゃ", "じぇ", "じぃ",
    "じょ", "じゅ", "っz", "｛", "｜", "｝", "～", "￥",
};

// One kana: the hiragana but ゐ and ゑ, then ヴ and ー.
const char *const KanaKeys[] = {
    "ぁ", "あ", "ぃ", "い", "ぅ", "う", "ぇ", "え", "ぉ", "お", "か", "が",
    "き", "ぎ", "く", "ぐ", "け", "げ", "こ", "ご", "さ", "ざ", "し", "じ",
    "す", "ず", "せ", "ぜ", "そ", "ぞ", "た", "だ", "ち", "ぢ", "っ", "つ",
    "づ", "て", "で", "と", "ど", "な", "に", "ぬ", "ね", "の", "は", "ば",
    "ぱ", "ひ", "び", "ぴ", "ふ", "ぶ", "ぷ", "へ", "べ", "ぺ", "ほ", "ぼ",
    "ぽ", "ま", "み", "む", "め", "も", "ゃ", "や", "ゅ", "ゆ", "ょ", "よ",
    "ら", "り", "る", "れ", "ろ", "ゎ", "わ", "を", "ん", "ヴ", "ー",
};

// Same order as KanaKeys, so a kana and its katakana share one index.
const char *const FullKatakanaValues[] = {
    "ァ", "ア", "ィ", "イ", "ゥ", "ウ", "ェ", "エ", "ォ", "オ", "カ", "ガ",
    "キ", "ギ", "ク", "グ", "ケ", "ゲ", "コ", "ゴ", "サ", "ザ", "シ", "ジ",
    "ス", "ズ", "セ", "ゼ", "ソ", "ゾ", "タ", "ダ", "チ", "ヂ", "ッ", "ツ",
    "ヅ", "テ", "デ", "ト", "ド", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "バ",
    "パ", "ヒ", "ビ", "ピ", "フ", "ブ", "プ", "ヘ", "ベ", "ペ", "ホ", "ボ",
    "ポ", "マ", "ミ", "ム", "メ", "モ", "ャ", "ヤ", "ュ", "ユ", "ョ", "ヨ",
    "ラ", "リ", "ル", "レ", "ロ", "ヮ", "ワ", "ヲ", "ン", "ヴ", "ー",
};

// Voiced and semi-voiced kana become two characters, and small wa and plain wa both map to the
// same half-width wa.
const char *const HalfKatakanaValues[] = {
    "ｧ", "ｱ", "ｨ", "ｲ", "ｩ", "ｳ", "ｪ", "ｴ", "ｫ", "ｵ", "ｶ", "ｶﾞ",
    "ｷ", "ｷﾞ", "ｸ", "ｸﾞ", "ｹ", "ｹﾞ", "ｺ", "ｺﾞ", "ｻ", "ｻﾞ", "ｼ", "ｼﾞ",
    "ｽ", "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ", "ﾀ", "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ", "ﾂ",
    "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ", "ﾄﾞ", "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ", "ﾊ", "ﾊﾞ",
    "ﾊﾟ", "ﾋ", "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ", "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ",
    "ﾎﾟ", "ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ", "ｬ", "ﾔ", "ｭ", "ﾕ", "ｮ", "ﾖ",
    "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ", "ﾜ", "ﾜ", "ｦ", "ﾝ", "ｳﾞ", "ｰ",
};

// A to Z, a to z.
const char *const LetterKeys[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
};

// Uppercase comes first because 'A' to 'Z' sort before 'a' to 'z' under strcmp.
const char *const FullWidthLetterValues[] = {
    "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ",
    "Ｎ", "Ｏ", "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ", "Ｘ", "Ｙ", "Ｚ",
    "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ",
    "ｎ", "ｏ", "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ", "ｘ", "ｙ", "ｚ",
};
// clang-format on

constexpr int HiraganaRows = sizeof(HiraganaKeys) / sizeof(HiraganaKeys[0]);
constexpr int KanaRows = sizeof(KanaKeys) / sizeof(KanaKeys[0]);
constexpr int LetterRows = sizeof(LetterKeys) / sizeof(LetterKeys[0]);
// A value array that gains or loses a row fails the build here, instead of shifting every later
// key onto the wrong value.
static_assert(HiraganaRows == sizeof(HiraganaValues) / sizeof(HiraganaValues[0]), "parallel arrays");
static_assert(KanaRows == sizeof(FullKatakanaValues) / sizeof(FullKatakanaValues[0]), "parallel arrays");
static_assert(KanaRows == sizeof(HalfKatakanaValues) / sizeof(HalfKatakanaValues[0]), "parallel arrays");
static_assert(LetterRows == sizeof(FullWidthLetterValues) / sizeof(FullWidthLetterValues[0]), "parallel arrays");

// Being constexpr, these objects are constant-initialized, so they are ready before a DerivedTable
// is built from the kana tables.
constexpr RomajiTable HiraganaTable(HiraganaKeys, HiraganaValues, HiraganaRows);
constexpr RomajiTable KanaFullKatakanaTable(KanaKeys, FullKatakanaValues, KanaRows);
constexpr RomajiTable KanaHalfKatakanaTable(KanaKeys, HalfKatakanaValues, KanaRows);
constexpr RomajiTable LetterTable(LetterKeys, FullWidthLetterValues, LetterRows);

// Each character of the text through the kana table; characters it does not hold stay as they are.
std::string convertKana(const char *hiragana, const RomajiTable &kanaTable)
{
    // Each QChar is looked up as a one-character key, and a null result keeps the character.
    // Example: "きゃ" gives "キャ" with the full table and "ｷｬ" with the half table, while "っb" gives
    // "ッb" because "b" is not a kana key.
    QString converted;
    const QString text = QString::fromUtf8(hiragana);
    for (const QChar c : text) {
        const QString value = kanaTable.lookup(QString(c));
        converted += value.isNull() ? QString(c) : value;
    }
    return converted.toUtf8().toStdString();
}

// A romaji table derived from the hiragana one: the katakana modes keep the romaji and only five (full width) or
// four (half width) of the symbols.
class DerivedTable
{
public:
    explicit DerivedTable(bool halfWidth)
    {
        for (int row = 0; row < HiraganaRows; ++row) {
            const char *key = HiraganaKeys[row];
            // A symbol is any non-empty key whose first byte is not a lowercase ASCII letter, so
            // digits count as symbols. The empty key is not a symbol, so it survives and gives a
            // small katakana tsu.
            const bool symbol = key[0] != '\0' && !(key[0] >= 'a' && key[0] <= 'z');
            // Only the listed symbols stay: full width keeps "," "-" "." "/" "?", and half width
            // drops "?".
            if (symbol && std::strchr(halfWidth ? ",-./" : ",-./?", key[0]) == nullptr)
                continue;
            if (symbol && std::strlen(key) > 1)
                continue; // the yen sign
            std::string value;
            // In half width, the comma, period and slash take half-width punctuation directly. "-"
            // still goes through convertKana and becomes the half-width long mark.
            if (halfWidth && std::strcmp(key, ",") == 0)
                value = "､";
            else if (halfWidth && std::strcmp(key, ".") == 0)
                value = "｡";
            else if (halfWidth && std::strcmp(key, "/") == 0)
                value = "･";
            else
                value = convertKana(HiraganaValues[row], halfWidth ? KanaHalfKatakanaTable : KanaFullKatakanaTable);
            m_rows.emplace_back(key, value);
        }
        // Small ka and ke have no row in the hiragana table, so full width adds them here.
        if (!halfWidth) {
            for (const char *key : { "lka", "xka" })
                m_rows.emplace_back(key, "ヵ");
            for (const char *key : { "lke", "xke" })
                m_rows.emplace_back(key, "ヶ");
        }
        // Sorting puts the appended rows back into strcmp order for lookup. Example: "lka" lands
        // between "li" and "ll".
        std::sort(m_rows.begin(), m_rows.end(),
            [](const auto &a, const auto &b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
        // The pointer arrays are filled only after m_rows stops changing, because a later
        // emplace_back or sort could move the strings and leave these c_str pointers dangling.
        for (const auto &row : m_rows) {
            m_keys.push_back(row.first.c_str());
            m_values.push_back(row.second.c_str());
        }
    }

    // The returned table points into m_keys and m_values, so it is valid only while this
    // DerivedTable lives unchanged.
    RomajiTable table() const { return RomajiTable(m_keys.data(), m_values.data(), int(m_keys.size())); }

private:
    std::vector<std::pair<std::string, std::string>> m_rows;
    std::vector<const char *> m_keys;
    std::vector<const char *> m_values;
};

} // namespace

const RomajiTable &RomajiTable::romajiToHiragana()
{
    return HiraganaTable;
}

// The katakana tables are built when Japanese first needs them, not at every start of the program.
const RomajiTable &RomajiTable::romajiToFullKatakana()
{
    // rows is declared before table, so it is built first and destroyed after it. C++ runs each
    // static's first-use initialization once, even with concurrent callers.
    static const DerivedTable rows(false);
    static const RomajiTable table = rows.table();
    return table;
}

const RomajiTable &RomajiTable::romajiToHalfKatakana()
{
    static const DerivedTable rows(true);
    static const RomajiTable table = rows.table();
    return table;
}

const RomajiTable &RomajiTable::kanaToHalfKatakana()
{
    return KanaHalfKatakanaTable;
}

const RomajiTable &RomajiTable::kanaToFullKatakana()
{
    return KanaFullKatakanaTable;
}

const RomajiTable &RomajiTable::letterToFullWidth()
{
    return LetterTable;
}

// Comparing raw UTF-8 bytes with strcmp orders by code point, so kana and ASCII keys share this
// one search.
QString RomajiTable::lookup(const QString &key) const
{
    const QByteArray utf8 = key.toUtf8();
    const char *const *end = m_keys + m_count;
    const char *const *found = std::lower_bound(
        m_keys, end, utf8.constData(), [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    // lower_bound gives the first key not less than the one sought, which counts only when it is
    // equal. Example: "ky" lands on "kya" and returns a null string.
    if (found == end || std::strcmp(*found, utf8.constData()) != 0)
        return QString();
    return QString::fromUtf8(m_values[found - m_keys]);
}
