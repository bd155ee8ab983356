/*
 * Checks the romaji-to-kana converters and the lookup tables behind them. Each typed key is
 * inserted as one segment through layers 0 and 1 of a ComposingText, and the converter runs after
 * every key, so conversion happens step by step on layer 1. The layout helper prints each layer-1
 * segment with the range of layer-0 keys it covers, and the expected strings are compared against
 * that. The table tests read the six RomajiTable singletons directly: row counts, strict key
 * order, non-empty values and lookups that return each row's own value. Single lookups also check
 * that a null result marks an absent key.
 */
#include "composingtext.h"
#include "romajitable.h"
#include "romkanfullkatakana.h"
#include "romkanhalfkatakana.h"

#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Prints each segment as its text followed by first..last, the layer-0 keys it came from. For
// example, "っ0..0 か1..2" means the first k became っ and the keys "ka" became か.
QString layout(const ComposingText &text, int layer)
{
    QStringList parts;
    for (const ComposingSegment &segment : text.segmentList(layer))
        parts << QStringLiteral("%1%2..%3").arg(segment.text).arg(segment.first).arg(segment.last);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestRomkan : public QObject
{
    Q_OBJECT

private slots:
    // Expected layouts. A doubled consonant puts a small tsu over the first key. An n before a
    // consonant becomes ん over that n alone, and keys with no table row stay as typed.
    void shouldTurnTypedKeysIntoKana_data()
    {
        QTest::addColumn<bool>("katakana");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("reading");
        QTest::newRow("ka") << false << "ka"
                            << "か0..1";
        QTest::newRow("kka") << false << "kka"
                             << "っ0..0 か1..2";
        QTest::newRow("ssha") << false << "ssha"
                              << "っ0..0 し1..2 ゃ3..3";
        QTest::newRow("kya") << false << "kya"
                             << "き0..1 ゃ2..2";
        // In hiragana the x stays as typed before か, while the katakana row below turns all three
        // keys into one small ヵ.
        QTest::newRow("xka") << false << "xka"
                             << "x0..0 か1..2";
        QTest::newRow("va") << false << "va"
                            << "ヴ0..0 ぁ1..1";
        QTest::newRow("tsu") << false << "tsu"
                             << "つ0..2";
        QTest::newRow("ltsu") << false << "ltsu"
                              << "っ0..3";
        QTest::newRow("na") << false << "na"
                            << "な0..1";
        QTest::newRow("nka") << false << "nka"
                             << "ん0..0 か1..2";
        QTest::newRow("nn") << false << "nn"
                            << "ん0..1";
        // "nna" gives ん over both n keys and あ for the a, not ん followed by な.
        QTest::newRow("nna") << false << "nna"
                             << "ん0..1 あ2..2";
        // Upper-case keys convert like lower case, although looking up "KA" in the table below
        // gives null.
        QTest::newRow("KA") << false << "KA"
                            << "か0..1";
        // The doubled consonant is found across case: b then B gives っ, and the B stays as typed.
        QTest::newRow("bB") << false << "bB"
                            << "っ0..0 B1..1";
        QTest::newRow("unknown letters stay") << false << "q"
                                              << "q0..0";
        QTest::newRow("symbols") << false << "-?[],./~"
                                 << "ー0..0 ？1..1 「2..2 」3..3 、4..4 。5..5 ・6..6 ～7..7";
        QTest::newRow("digits and yen") << false << QString::fromUtf8("19¥") << "１0..0 ９1..1 ￥2..2";
        QTest::newRow("katakana kya") << true << "kya"
                                      << "キ0..1 ャ2..2";
        QTest::newRow("katakana xka") << true << "xka"
                                      << "ヵ0..2";
        QTest::newRow("katakana kka") << true << "kka"
                                      << "ッ0..0 カ1..2";
        // The full-width katakana conversion leaves ! and the digit as typed, matching the table's
        // lack of digit rows.
        QTest::newRow("katakana symbols") << true << "-?!1"
                                          << "ー0..0 ？1..1 !2..2 13..3";
    }

    void shouldTurnTypedKeysIntoKana()
    {
        QFETCH(bool, katakana);
        QFETCH(QString, keys);
        QFETCH(QString, reading);
        // Both converters are driven through LetterConverter, so one loop serves either.
        std::unique_ptr<LetterConverter> converter;
        if (katakana)
            converter = std::make_unique<RomkanFullKatakana>();
        else
            converter = std::make_unique<Romkan>();
        ComposingText text;
        for (QChar key : keys) {
            // Each key enters as a single segment through layers 0 and 1 before conversion, so
            // layer 0 keeps exactly one segment per key.
            text.insertSegmentThrough(0, 1, ComposingSegment(QString(key)));
            converter->convertLetters(&text);
        }
        QCOMPARE(layout(text, 1), reading);
        QCOMPARE(text.segmentCount(0), keys.size());
        // After conversion the layer-1 cursor sits after the last segment, and layer 2 holds the
        // same string as layer 1.
        QCOMPARE(text.cursorOf(1), text.segmentCount(1));
        QCOMPARE(text.layerString(2), text.layerString(1));
    }

    void shouldConvertNothingBeforeTheFirstSegment()
    {
        ComposingText text;
        Romkan romkan;
        // An empty text has nothing to convert.
        QVERIFY(!romkan.convertLetters(&text));
        text.insertSegmentThrough(0, 1, ComposingSegment(QStringLiteral("a")));
        // With the layer-1 cursor at 0 there is no segment before the cursor, so the a stays as
        // typed.
        text.placeCursor(1, 0);
        QVERIFY(!romkan.convertLetters(&text));
        QCOMPARE(layout(text, 1), QStringLiteral("a0..0"));
        text.placeCursor(1, 1);
        // Once the cursor is past the a, the same call converts it.
        QVERIFY(romkan.convertLetters(&text));
        QCOMPARE(layout(text, 1), QStringLiteral("あ0..0"));
        // A second call finds nothing left to convert and reports false. A null text also returns
        // false.
        QVERIFY(!romkan.convertLetters(&text));
        QVERIFY(!romkan.convertLetters(nullptr));
    }

    // Row counts of each table. Adding or dropping any row changes them.
    void shouldKeepEveryTableSortedAndComplete_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("rows");
        QTest::newRow("romaji to hiragana") << 0 << 356;
        QTest::newRow("romaji to full-width katakana") << 1 << 322;
        QTest::newRow("romaji to half-width katakana") << 2 << 317;
        QTest::newRow("kana to half-width katakana") << 3 << 83;
        QTest::newRow("kana to full-width katakana") << 4 << 83;
        QTest::newRow("letter to full-width letter") << 5 << 52;
    }

    void shouldKeepEveryTableSortedAndComplete()
    {
        QFETCH(int, table);
        QFETCH(int, rows);
        const RomajiTable *tables[] = { &RomajiTable::romajiToHiragana(), &RomajiTable::romajiToFullKatakana(),
            &RomajiTable::romajiToHalfKatakana(), &RomajiTable::kanaToHalfKatakana(),
            &RomajiTable::kanaToFullKatakana(), &RomajiTable::letterToFullWidth() };
        const RomajiTable &t = *tables[table];
        QCOMPARE(t.count(), rows);
        for (int row = 0; row < t.count(); ++row) {
            if (row > 0)
                QVERIFY2(std::strcmp(t.keyAt(row - 1), t.keyAt(row)) < 0, t.keyAt(row));
            QVERIFY2(std::strlen(t.valueAt(row)) > 0, t.keyAt(row));
            // Every key must look up to its own value through the public lookup as well.
            QCOMPARE(t.lookup(QString::fromUtf8(t.keyAt(row))), QString::fromUtf8(t.valueAt(row)));
            // The katakana tables hold no hiragana: every kana of the hiragana values was converted.
            if (table == 1 || table == 2) {
                for (QChar c : QString::fromUtf8(t.valueAt(row)))
                    QVERIFY2(c.unicode() < 0x3041 || c.unicode() > 0x3096, t.keyAt(row));
            }
        }
        // A key that matches no row gives a null string, not an empty one.
        QVERIFY(t.lookup(QStringLiteral("zzzz")).isNull());
    }

    // Single lookups, where a null value expects an absent key. The empty key has a row of its
    // own. A single n has no row, while "nk" does.
    void shouldLookUpTelling_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty key") << 0 << ""
                                   << "っ";
        QTest::newRow("kk") << 0 << "kk"
                            << "っk";
        QTest::newRow("nk") << 0 << "nk"
                            << "んk";
        QTest::newRow("single n") << 0 << "n" << QString();
        QTest::newRow("wo") << 0 << "wo"
                            << "を";
        QTest::newRow("ye") << 0 << "ye"
                            << "いぇ";
        QTest::newRow("fwu") << 0 << "fwu"
                             << "ふぅ";
        QTest::newRow("dha") << 0 << "dha"
                             << "でゃ";
        QTest::newRow("lwa") << 0 << "lwa"
                             << "ゎ";
        QTest::newRow("quote") << 0 << "\""
                               << "＂";
        QTest::newRow("backslash") << 0 << "\\"
                                   << "＼";
        QTest::newRow("upper case is no key") << 0 << "KA" << QString();
        QTest::newRow("full kk") << 1 << "kk"
                                 << "ッk";
        QTest::newRow("full va") << 1 << "va"
                                 << "ヴァ";
        QTest::newRow("full lke") << 1 << "lke"
                                  << "ヶ";
        QTest::newRow("full comma") << 1 << ","
                                    << "、";
        QTest::newRow("full slash") << 1 << "/"
                                    << "・";
        QTest::newRow("full no digits") << 1 << "1" << QString();
        QTest::newRow("full empty key") << 1 << ""
                                        << "ッ";
        QTest::newRow("half ga") << 2 << "ga"
                                 << "ｶﾞ";
        QTest::newRow("half gya") << 2 << "gya"
                                  << "ｷﾞｬ";
        QTest::newRow("half vu") << 2 << "vu"
                                 << "ｳﾞ";
        QTest::newRow("half lwa") << 2 << "lwa"
                                  << "ﾜ";
        QTest::newRow("half comma") << 2 << ","
                                    << "､";
        QTest::newRow("half full stop") << 2 << "."
                                        << "｡";
        QTest::newRow("half slash") << 2 << "/"
                                    << "･";
        QTest::newRow("half hyphen") << 2 << "-"
                                     << "ｰ";
        // The half-width romaji table has no ? row and no xka row.
        QTest::newRow("half no question mark") << 2 << "?" << QString();
        QTest::newRow("half no xka") << 2 << "xka" << QString();
        // The kana tables are keyed by kana. ヴ becomes two half-width characters, and ぱ becomes ﾊ
        // plus a separate mark.
        QTest::newRow("kana half vu") << 3 << "ヴ"
                                      << "ｳﾞ";
        QTest::newRow("kana half pa") << 3 << "ぱ"
                                      << "ﾊﾟ";
        QTest::newRow("kana full wo") << 4 << "を"
                                      << "ヲ";
        QTest::newRow("kana full long vowel") << 4 << "ー"
                                              << "ー";
        QTest::newRow("kana no wi") << 4 << "ゐ" << QString();
        QTest::newRow("letter") << 5 << "z"
                                << "ｚ";
        QTest::newRow("no digit letter") << 5 << "1" << QString();
    }

    void shouldLookUpTelling()
    {
        QFETCH(int, table);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const RomajiTable *tables[] = { &RomajiTable::romajiToHiragana(), &RomajiTable::romajiToFullKatakana(),
            &RomajiTable::romajiToHalfKatakana(), &RomajiTable::kanaToHalfKatakana(),
            &RomajiTable::kanaToFullKatakana(), &RomajiTable::letterToFullWidth() };
        const QString found = tables[table]->lookup(key);
        QCOMPARE(found, value);
        // QString treats null and empty strings as equal, so this line tells an absent key from an
        // empty value.
        QCOMPARE(found.isNull(), value.isNull());
    }

    // With both keys of "ka" inserted first, one call converts them into a single ｶ over both
    // keys.
    void shouldConvertInHalfWidthKatakanaToo()
    {
        ComposingText text;
        RomkanHalfKatakana converter;
        for (QChar key : QStringLiteral("ka"))
            text.insertSegmentThrough(0, 1, ComposingSegment(QString(key)));
        QVERIFY(converter.convertLetters(&text));
        QCOMPARE(layout(text, 1), QStringLiteral("ｶ0..1"));
    }
};

QTEST_GUILESS_MAIN(TestRomkan)
#include "tst_romkan.moc"
