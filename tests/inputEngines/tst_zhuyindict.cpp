#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Rows = QVector<QVector<quint16>>;

namespace {

QVector<quint16> codes(const QString &text)
{
    QVector<quint16> values;
    for (QChar c : text)
        values << c.unicode();
    return values;
}

// A row as text (counts as numbers, then the characters) so that a failed comparison shows it.
QString shown(const QVector<quint16> &row)
{
    QString text;
    for (int i = 0; i < row.size(); ++i)
        text += i < 5 ? QString::number(row.at(i)) + QLatin1Char(' ') : QString(QChar(row.at(i)));
    return text;
}

QString unihanLines(const QStringList &lines)
{
    return QStringLiteral("# Unihan fixture\n")
        + lines.join(QLatin1Char('\n')).replace(QLatin1Char('|'), QLatin1Char('\t')) + QLatin1Char('\n');
}

// A few characters, each with the fields that place it.
const QStringList Readings = {
    "U+99AC|kHanyuPinlu|mǎ(891)", // 馬: counted reading first
    "U+99AC|kMandarin|mǎ",
    "U+9A6C|kMandarin|mǎ", // 马: not Big5
    "U+9A6C|kHanyuPinlu|mǎ(891)",
    "U+78BC|kMandarin|mǎ", // 碼: frequency 2
    "U+746A|kMandarin|mǎ", // 瑪: frequency 3, fewer strokes
    "U+7F75|kMandarin|mà mǎ", // 罵: Taiwan reading mǎ
    "U+879E|kMandarin|mǎ mà", // 螞: Taiwan reading mà
    "U+5ABD|kMandarin|mā", // 媽 and 嫲: alike but for the code point
    "U+5ABD|kHanyuPinyin|10000.010:mǎ", // ignored: other readings exist
    "U+5AF2|kMandarin|mā",
    "U+55CE|kHanyuPinyin|10000.020:ma,mǎ", // 嗎: only kHanyuPinyin; not Taiwan
    "U+55EF|kMandarin|ń", // 嗯: syllabic n has no Bopomofo
    "U+4E2D|kHanyuPinlu|zhōng(4875) zhòng(66)", // 中
    "U+4E2D|kMandarin|zhōng", "U+4E2D|kXHC1983|1494.100:zhōng 1501.040:zhòng",
    "U+662F|kMandarin|shì", // 是: zhi chi shi
    "U+53E5|kXHC1983|0447.050,0447.060:jù", // 句: ü after j
    "U+7528|kTGHZ2013|123.456:yòng", // 用: y spelling, iong
    "U+6211|kMandarin|wǒ", // 我: w spelling
    "U+4EBA|kMandarin|rén", // 人
    "U+4EBA|kHanyuPinlu|rén(5000)",
    "U+4EBA|kDefinition|man; people; mankind", // other fields are ignored
};

const QStringList BigFive = { "U+99AC", "U+78BC", "U+746A", "U+7F75", "U+879E", "U+5ABD", "U+5AF2", "U+55CE", "U+55EF",
    "U+4E2D", "U+662F", "U+53E5", "U+7528", "U+6211", "U+4EBA", "U+570B", "U+6587", "U+4E0A", "U+8A71" };

const QStringList DictionaryLike = { "U+78BC|kFrequency|2", "U+746A|kFrequency|3", "U+6587|kFrequency|1" };

const QStringList Strokes
    = { "U+99AC|kTotalStrokes|10", "U+78BC|kTotalStrokes|15", "U+746A|kTotalStrokes|14", "U+7F75|kTotalStrokes|14 15",
          "U+879E|kTotalStrokes|16", "U+5ABD|kTotalStrokes|13", "U+5AF2|kTotalStrokes|13", "U+55CE|kTotalStrokes|13" };

} // namespace

class TestZhuyinDict : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QString &text)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return file.fileName();
    }

    // Writes the Unihan fixture with the given phrase lists, runs the generator with these and the extra
    // arguments, returns its exit code.
    int generate(const QString &phraseValues, const QString &twValues, const QString &phraseKeys,
        const QStringList &bigFive = BigFive, const QStringList &extra = {})
    {
        QStringList mappings;
        for (const QString &code : bigFive)
            mappings << code + QStringLiteral("|kBigFive|A140");
        mappings << QStringLiteral("U+9A6C|kGB0|3475");
        const QStringList args = { "--readings", write("Unihan_Readings.txt", unihanLines(Readings)), "--mappings",
            write("Unihan_OtherMappings.txt", unihanLines(mappings)), "--dictionary-like",
            write("Unihan_DictionaryLikeData.txt", unihanLines(DictionaryLike)), "--irg-sources",
            write("Unihan_IRGSources.txt", unihanLines(Strokes)), "--phrase-values", write("ST.txt", phraseValues),
            "--phrase-values", write("TW.txt", twValues), "--phrase-keys", write("TS.txt", phraseKeys), "--zhuyin-out",
            m_dir.filePath("out/dict_zhuyin.dat"), "--phrases-out", m_dir.filePath("out/dict_phrases.dat") };
        return run(args + extra);
    }

    int run(const QStringList &args)
    {
        QProcess tool;
        tool.start(QStringLiteral(ZHUYINDICT_TOOL), args);
        if (!tool.waitForFinished(60000))
            return -1;
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QByteArray readOutput(const char *name)
    {
        QFile file(m_dir.filePath(QStringLiteral("out/") + QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static Rows rowsOf(const QByteArray &bytes)
    {
        QDataStream stream(bytes);
        Rows rows;
        stream >> rows;
        return rows;
    }

private slots:
    void shouldWriteTheRowsOfTheFixture()
    {
        const QString st
            = QStringLiteral("中国\t中國\n中国人\t中國人\n国中\t國中\n马上\t馬上\n国人\t國人 國中人\n中华\t中華\n");
        const QString tw = QStringLiteral("中文\t中文\n中國\t中國\n");
        const QString ts = QStringLiteral("中國話\t中国话\n");
        QCOMPARE(generate(st, tw, ts), 0);

        Rows zhuyin(858);
        zhuyin[25] = QVector<quint16> { 2, 1, 0, 6, 2 } + codes(QStringLiteral("媽嫲嗎馬碼瑪罵嗎螞螞罵")); // ㄇㄚ
        zhuyin[741] = QVector<quint16> { 1, 0, 0, 0, 1 } + codes(QStringLiteral("中中")); // ㄓㄨㄥ
        zhuyin[17] = QVector<quint16> { 0, 0, 0, 0, 1 } + codes(QStringLiteral("是")); // ㄕ
        zhuyin[760] = QVector<quint16> { 0, 0, 0, 0, 1 } + codes(QStringLiteral("句")); // ㄐㄩ
        zhuyin[836] = QVector<quint16> { 0, 0, 0, 0, 1 } + codes(QStringLiteral("用")); // ㄩㄥ
        zhuyin[594] = QVector<quint16> { 0, 0, 0, 1, 0 } + codes(QStringLiteral("我")); // ㄨㄛ
        zhuyin[238] = QVector<quint16> { 0, 0, 1, 0, 0 } + codes(QStringLiteral("人")); // ㄖㄣ
        const Rows written = rowsOf(readOutput("dict_zhuyin.dat"));
        QCOMPARE(written.size(), zhuyin.size());
        for (int i = 0; i < zhuyin.size(); ++i)
            QCOMPARE(shown(written.at(i)), shown(zhuyin.at(i)));

        // 中國 is held by three phrases, 中人 and 中文 by one (人 counts more); 國人 and 國中 by two.
        const Rows phrases = { codes(QStringLiteral("中國馬")), { 0, 3, 6 }, codes(QStringLiteral("國人文人中話上")) };
        QCOMPARE(rowsOf(readOutput("dict_phrases.dat")), phrases);
    }

    void shouldWriteTheSameBytesForTheSameInput()
    {
        const QString st = QStringLiteral("中国人\t中國人\n国中\t國中 國人 人中\n中文\t中文\n");
        QCOMPARE(generate(st, QString(), QString()), 0);
        const QByteArray zhuyin = readOutput("dict_zhuyin.dat");
        const QByteArray phrases = readOutput("dict_phrases.dat");
        for (int run = 0; run < 3; ++run) {
            QCOMPARE(generate(st, QString(), QString()), 0);
            QCOMPARE(readOutput("dict_zhuyin.dat"), zhuyin);
            QCOMPARE(readOutput("dict_phrases.dat"), phrases);
        }
    }

    // Word pairs rank by the summed frequency of their words, in every form the form list gives (打開 is also
    // 開啟); 台 takes the pairs of 臺 too, as its simplified form and semantic variant; pairs of phrases only
    // follow. Words that are not two Big5 characters, lines without a frequency and other variants count nothing.
    void shouldRankFollowersByTheFrequencyOfTheirWords()
    {
        const QString words = QStringLiteral("臺灣 8683 ns\n臺北 3000\n台州 158 ns\n說話 10146 v\n說明 20000 v\n"
                                             "明白 10875 nr\n明天 3264 t\n打開 4137 v\n說 219817 v\n說話人 50 n\n"
                                             "台湾 90000 ns\n明天 x\n明天\n\n天明 -5\n天明 500\n");
        const QString forms = QStringLiteral("打開\t開啟 打開\n");
        const QString variants = unihanLines(
            { "U+53F0|kSemanticVariant|U+81FA<kHKGlyph,kLau", "U+53F0|kTraditionalVariant|U+53F0 U+6AAF U+81FA",
                "U+81FA|kSimplifiedVariant|U+53F0", "U+81FA|kSemanticVariant|U+53F0<kHKGlyph,kLau",
                "U+8AAA|kZVariant|U+8AAC", "U+5929|kSimplifiedVariant|U+660E" });
        const QStringList bigFive = BigFive
            + QStringList { "U+53F0", "U+81FA", "U+7063", "U+5317", "U+5DDE", "U+8AAA", "U+8AAC", "U+660E", "U+5929",
                  "U+767D", "U+6253", "U+958B", "U+555F", "U+66F8" };
        QCOMPARE(generate(QStringLiteral("说明书\t說明書\n说话\t說話\n"), QString(), QString(), bigFive,
                     { "--words", write("words.txt", words), "--word-forms", write("forms.txt", forms), "--variants",
                         write("Unihan_Variants.txt", variants) }),
            0);
        const Rows phrases = { codes(QStringLiteral("台天打明臺說開")), { 0, 3, 4, 5, 8, 10, 12 },
            codes(QStringLiteral("灣北州明開白天書灣北明話啟")) };
        QCOMPARE(rowsOf(readOutput("dict_phrases.dat")), phrases);
    }

    // A key keeps its 20 first followers, those of words before those of phrases.
    void shouldKeepTwentyFollowersAKey()
    {
        QStringList bigFive = { "U+4E00" };
        QString words;
        QString phrases;
        for (int i = 1; i <= 24; ++i) {
            bigFive << QStringLiteral("U+%1").arg(0x4E00 + i, 4, 16);
            if (i <= 18)
                words += QStringLiteral("一%1 %2\n").arg(QChar(0x4E00 + i)).arg(100 - i);
            else
                phrases += QStringLiteral("x\t一%1\n").arg(QChar(0x4E00 + i));
        }
        QCOMPARE(generate(phrases, QString(), QString(), bigFive, { "--words", write("words.txt", words) }), 0);
        QVector<quint16> followers;
        for (int i = 1; i <= 20; ++i)
            followers << quint16(0x4E00 + i);
        QCOMPARE(rowsOf(readOutput("dict_phrases.dat")), (Rows { { 0x4E00 }, { 0 }, followers }));
    }

    // The starts of the phrase dictionary are 16-bit: 65,535 followers fit, one more fails the build.
    void shouldFailWhenTheFollowersPassSixteenBits_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("65535") << 65535 << 0;
        QTest::newRow("65536") << 65536 << 2;
    }
    void shouldFailWhenTheFollowersPassSixteenBits()
    {
        QFETCH(int, pairs);
        QFETCH(int, exitCode);
        // 20 followers a key, the most a key keeps.
        const int keys = (pairs + 19) / 20;
        QStringList bigFive;
        for (int i = 0; i < keys; ++i)
            bigFive << QStringLiteral("U+%1").arg(0x4E00 + i, 4, 16);
        for (int i = 0; i < 20; ++i)
            bigFive << QStringLiteral("U+%1").arg(0x9000 + i, 4, 16);
        QString phrases;
        for (int i = 0; i < pairs; ++i)
            phrases += QStringLiteral("x\t") + QChar(0x4E00 + i / 20) + QChar(0x9000 + i % 20) + QLatin1Char('\n');
        QCOMPARE(generate(phrases, QString(), QString(), bigFive), exitCode);
        if (exitCode == 0)
            QCOMPARE(rowsOf(readOutput("dict_phrases.dat")).value(2).size(), pairs);
    }

    // The words of two Chinese characters (of the BMP) with a frequency of 4 or more, as "word frequency" lines.
    void shouldPickTheTwoCharacterWords()
    {
        const QString list = QStringLiteral("AT&T 3 nz\n你好 725 l\n说 219817 v\n台湾 8683 ns\n说话人 50 n\nab 100 x\n"
                                            "罕见 3 a\n\U00020000好 9 x\n坏行\n谢谢\t1089\tnr\r\n好人 x n\n");
        const QString out = m_dir.filePath(QStringLiteral("picked/words.txt"));
        QCOMPARE(run({ "--two-character-words", write("dict.txt", list), "--words-out", out }), 0);
        QFile picked(out);
        QVERIFY(picked.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(picked.readAll()), QStringLiteral("你好 725\n台湾 8683\n谢谢 1089\n"));
        QCOMPARE(run({ "--two-character-words", m_dir.filePath("none.txt"), "--words-out", out + "2" }), 1);
    }

    void shouldFailOnMissingInput()
    {
        QProcess tool;
        tool.start(QStringLiteral(ZHUYINDICT_TOOL),
            { "--readings", m_dir.filePath("none.txt"), "--mappings", m_dir.filePath("none.txt"), "--dictionary-like",
                m_dir.filePath("none.txt"), "--irg-sources", m_dir.filePath("none.txt"), "--zhuyin-out",
                m_dir.filePath("z.dat"), "--phrases-out", m_dir.filePath("p.dat") });
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY(!QFile::exists(m_dir.filePath("z.dat")));
    }
};

QTEST_GUILESS_MAIN(TestZhuyinDict)
#include "tst_zhuyindict.moc"
