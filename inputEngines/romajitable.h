#ifndef ROMAJITABLE_H
#define ROMAJITABLE_H

#include <QString>

// A read-only lookup table of UTF-8 C strings: keys sorted in byte order (strcmp), a parallel array of values.
// The six tables of the Japanese input never change: four are constants, the two katakana romaji tables are built
// at their first use.
class RomajiTable
{
public:
    constexpr RomajiTable(const char *const *keys, const char *const *values, int count)
        : m_keys(keys)
        , m_values(values)
        , m_count(count)
    {
    }

    // Romaji (with ASCII symbols and digits) to hiragana and full-width symbols; 356 rows.
    static const RomajiTable &romajiToHiragana();
    // Romaji and five symbols to full-width katakana; 322 rows, derived from the hiragana table.
    static const RomajiTable &romajiToFullKatakana();
    // Romaji and four symbols to half-width katakana; 317 rows, derived from the hiragana table.
    static const RomajiTable &romajiToHalfKatakana();
    // One kana to half-width katakana (one or two characters); 83 rows.
    static const RomajiTable &kanaToHalfKatakana();
    // One kana to one full-width katakana; 83 rows.
    static const RomajiTable &kanaToFullKatakana();
    // One ASCII letter to its full-width form; 52 rows.
    static const RomajiTable &letterToFullWidth();

    // The value stored for the key, or a null string when the key is absent.
    QString lookup(const QString &key) const;

    int count() const { return m_count; }
    const char *keyAt(int row) const { return m_keys[row]; }
    const char *valueAt(int row) const { return m_values[row]; }

private:
    const char *const *m_keys;
    const char *const *m_values;
    int m_count;
};

#endif // ROMAJITABLE_H
