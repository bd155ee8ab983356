// The Japanese dictionary generator on a small IPAdic folder written by the test: forms, context numbers,
// terminal rows, class fields, word choice per slot, levels, the self-check and same input giving the same bytes.

#include "dictionarysearchcore.h"
#include "kanjiclauseconverterjajp.h"
#include "kanjidictionary.h"
#include "kanjiimages.h"
#include "kjdcgenerator.h"
#include "selfcheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kjdc;

namespace {

const char *const verbs = R"(
(品詞 (動詞 自立)) ((見出し語 (書く 1000)) (読み カク) (発音 カク) (活用型 五段・カ行イ音便) )
(品詞 (動詞 非自立)) ((見出し語 (いる 100)) (読み イル) (発音 イル) (活用型 一段) )
)";

const char *const nouns = R"(
(品詞 (名詞 一般)) ((見出し語 (学校 500)) (読み ガッコウ) (発音 ガッコー) )
(品詞 (名詞 一般)) ((見出し語 (下手 2000)) (読み {ヘタ/シタテ}) (発音 {ヘタ/シタテ}) )
(品詞 (名詞 一般)) ((見出し語 (パン 800)) (読み パン) (発音 パン) )
(品詞 (名詞 一般)) ((見出し語 (ＡＢ 800)) (読み エービー) (発音 エービー) )
(品詞 (名詞 一般)) ((見出し語 (木)) (読み キ) (発音 キ) )
(品詞 (名詞 固有名詞 一般)) ((見出し語 (富士 2400)) (読み フジ) (発音 フジ) )
(品詞 (名詞 固有名詞 一般)) ((見出し語 (稀山 2500)) (読み マレヤマ) (発音 マレヤマ) )
(品詞 (名詞 接尾 助数詞)) ((見出し語 (本 1500)) (読み ホン) (発音 ホン) )
(品詞 (名詞 接尾 一般)) ((見出し語 (生 1500)) (読み セイ) (発音 セイ) )
(品詞 (名詞 数)) ((見出し語 (一 100)) (読み イチ) (発音 イチ) )
(品詞 (記号 一般)) ((見出し語 (＊ 100)) (読み ＊) (発音 ＊) )
(品詞 (記号 一般)) ((見出し語 ("(" 100)) (読み "(") (発音 "(") )
)";

const char *const endings = R"(
(品詞 (助動詞)) ((見出し語 (ます 0)) (読み マス) (発音 マス) (活用型 特殊・マス) )
(品詞 (助詞 格助詞 一般)) ((見出し語 (を 0)) (読み ヲ) (発音 ヲ) )
(品詞 (助詞 格助詞 一般)) ((見出し語 (が 0)) (読み ガ) (発音 ガ) )
)";

const char *const forms = R"(;;; forms
(五段・カ行イ音便
    (	; (語幹 * )
     (基本形      く    ク  )
     (未然形      か    カ  )
     (連用形      き    キ  )
     (連用タ接続  い    イ  ))
)
(一段
    ((基本形 る ル) (連用形 *)))
(特殊・マス
    ((基本形 ます マス) (連用形 まし マシ)))
)";

const char *const connections = R"(
(((((動詞 自立) * 連用形)) (((助動詞) 特殊・マス))) 10)
(((((動詞 自立) * 基本形)) (((文末)))) 10)
(((((助動詞) 特殊・マス 基本形)) (((文末)))) 10)
(((((文頭))) (((名詞)))) 10)
(((((名詞))) (((助詞 格助詞 一般) * * を))) 10)
(((((名詞))) (((名詞 接尾 助数詞)))) 10)
(((((助詞 格助詞 一般) * * を)) (((動詞 自立)))) 10)
(((((名詞 一般))) (((名詞 一般)))) 10)
(((((名詞 一般))) (((動詞 非自立)))) 10)
(((((名詞 一般))) (((記号 一般)))) 10)
(((((記号 一般))) (((名詞 数)))) 10)
(((((助詞 格助詞 一般) * * の)) (((動詞 自立) 一段 基本形)) (((名詞 サ変接続)))) 10)
)";

// Words of one reading and its longer neighbour, for the ranking rules; a rule IPAdic rates too costly.
const char *const rankedNouns = R"(
(品詞 (名詞 一般)) ((見出し語 (山 2588)) (読み ヤマ) (発音 ヤマ) )
(品詞 (名詞 一般)) ((見出し語 (やま 2200)) (読み ヤマ) (発音 ヤマ) )
(品詞 (名詞 固有名詞 人名 姓)) ((見出し語 (耶麻 1500)) (読み ヤマ) (発音 ヤマ) )
(品詞 (名詞 一般)) ((見出し語 (山口 100)) (読み ヤマグチ) (発音 ヤマグチ) )
(品詞 (名詞 固有名詞 地域 一般)) ((見出し語 (山口 1500)) (読み ヤマグチ) (発音 ヤマグチ) )
(品詞 (名詞 一般)) ((見出し語 (山道 3000)) (読み ヤマミチ) (発音 ヤマミチ) )
(品詞 (名詞 一般)) ((見出し語 (上 2000)) (読み {ウエ/カミ}) (発音 {ウエ/カミ}) )
(品詞 (接頭詞 名詞接続)) ((見出し語 (お 500)) (読み オ) (発音 オ) )
(品詞 (名詞 一般)) ((見出し語 (尾 3000)) (読み オ) (発音 オ) )
(品詞 (名詞 非自立 一般)) ((見出し語 (の 342)) (読み ノ) (発音 ノ) )
)";

const char *const rankedConnections = R"(
(((((文頭))) (((名詞 一般)))) 600)
(((((文頭))) (((名詞 固有名詞)))) 100)
(((((名詞 一般))) (((名詞 非自立)))) 3200)
(((((名詞 固有名詞))) (((名詞 非自立)))) 500)
(((((名詞 非自立))) (((文末)))) 10)
)";

// The rules of the clause converter's data, seen through the converter itself: a noun of two kanji takes a suffix
// into a compound (誕生 + 日) while a noun of one kanji does not (木 + 日); a verb's 連用タ接続 (書い) may not end
// a clause, IPAdic's rule before a noun costing 2898; a word IPAdic holds in kanji, hiragana and katakana, rating
// the katakana spelling cheapest, ranks its kanji spelling first.
const char *const ruleWords = R"(
(品詞 (名詞 サ変接続)) ((見出し語 (誕生 1500)) (読み タンジョウ) (発音 タンジョー) )
(品詞 (名詞 一般)) ((見出し語 (会社 1500)) (読み カイシャ) (発音 カイシャ) )
(品詞 (名詞 一般)) ((見出し語 (社員 1800)) (読み シャイン) (発音 シャイン) )
(品詞 (名詞 一般)) ((見出し語 (木 1000)) (読み キ) (発音 キ) )
(品詞 (名詞 一般)) ((見出し語 (鍵 3486)) (読み カギ) (発音 カギ) )
(品詞 (名詞 一般)) ((見出し語 (かぎ 3378)) (読み カギ) (発音 カギ) )
(品詞 (名詞 一般)) ((見出し語 (カギ 2657)) (読み カギ) (発音 カギ) )
(品詞 (名詞 接尾 一般)) ((見出し語 (日 500)) (読み ビ) (発音 ビ) )
(品詞 (名詞 接尾 一般)) ((見出し語 (員 500)) (読み イン) (発音 イン) )
(品詞 (動詞 自立)) ((見出し語 (書く 1000)) (読み カク) (発音 カク) (活用型 五段・カ行イ音便) )
(品詞 (助動詞)) ((見出し語 (た 0)) (読み タ) (発音 タ) (活用型 特殊・タ) )
)";

const char *const ruleForms = R"(
(五段・カ行イ音便 ((基本形 く ク) (連用タ接続 い イ)))
(特殊・タ ((基本形 た タ)))
)";

const char *const ruleConnections = R"(
(((((文頭))) (((名詞)))) 10)
(((((文頭))) (((動詞 自立)))) 10)
(((((名詞))) (((名詞)))) 700)
(((((名詞))) (((名詞 接尾)))) 700)
(((((名詞))) (((文末)))) 900)
(((((名詞 接尾))) (((文末)))) 900)
(((((動詞 自立) * 基本形)) (((文末)))) 500)
(((((動詞 自立) * 連用タ接続)) (((助動詞) 特殊・タ))) 10)
(((((動詞 自立) * 連用タ接続)) (((名詞)))) 2898)
(((((助動詞) 特殊・タ 基本形)) (((文末)))) 10)
)";

bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

// Reads a small IPAdic of nouns, forms and connection rules from a new folder.
bool readFixture(const QTemporaryDir &dir, const char *nouns, const char *forms, const char *connections,
    IpadicData *data, QString *error)
{
    return writeFile(dir.filePath(QStringLiteral("Noun.dic")), nouns)
        && writeFile(dir.filePath(QStringLiteral("cforms.cha")), forms)
        && writeFile(dir.filePath(QStringLiteral("connect.cha")), connections) && readIpadic(dir.path(), data, error);
}

QStringList texts(const QVector<Word> &words)
{
    QStringList out;
    for (const Word &w : words)
        out.append(w.reading + QLatin1Char('/') + w.candidate);
    return out;
}

const Word *findWord(const QVector<Word> &words, const QString &reading, const QString &candidate)
{
    for (const Word &w : words) {
        if (w.reading == reading && w.candidate == candidate)
            return &w;
    }
    return nullptr;
}

bool connects(const Rules &rules, int right, int left)
{
    return right >= 1 && right <= rules.rightCount && left >= 1 && left <= rules.leftCount
        && rules.byRight.at(right - 1).testBit(left - 1);
}

} // namespace

class TestKjdcgen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWordsAndRules();
    void refusesBrokenInput_data();
    void refusesBrokenInput();
    void expandsForms();
    void numbersContexts();
    void terminalRows();
    void classFields();
    void levels_data();
    void levels();
    void choosesWordsPerSlot();
    void imagesCheckAndRepeat();
    void selfCheckFindsMissingWord();
    void ranksPrediction();
    void convertsByTheRules();
    void readsAddedWords_data();
    void readsAddedWords();

private:
    QTemporaryDir m_dir;
    IpadicData m_data;
    Expansion m_expansion;
    Numbering m_numbering;
    GeneratedDictionaries m_generated;

    int contextOf(const QString &candidate, const QString &formName = QString()) const;
};

int TestKjdcgen::contextOf(const QString &candidate, const QString &formName) const
{
    for (const Form &f : m_expansion.forms) {
        if (f.candidate == candidate && (formName.isEmpty() || m_expansion.contexts.at(f.context).form == formName))
            return f.context;
    }
    return -1;
}

void TestKjdcgen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(m_dir.filePath("Verb.dic"), verbs));
    QVERIFY(writeFile(m_dir.filePath("Noun.dic"), nouns));
    QVERIFY(writeFile(m_dir.filePath("Postp.dic"), endings));
    QVERIFY(writeFile(m_dir.filePath("cforms.cha"), forms));
    QVERIFY(writeFile(m_dir.filePath("connect.cha"), connections));
    QString error;
    QVERIFY2(readIpadic(m_dir.path(), &m_data, &error), qPrintable(error));
    m_expansion = expandForms(m_data);
    m_numbering = numberContexts(
        m_expansion.contexts, m_data.rules, [](const Context &c) { return independentPartOfSpeech(c.pos); });
    // Few words: 3 prediction words in slot 0, the next 2 of two characters or more in slot 1, the rest as records.
    SlotLimits limits;
    limits.prediction = 3;
    limits.longPrediction = 2;
    QVERIFY2(generateDictionaries(m_data, &m_generated, &error, limits), qPrintable(error));
}

void TestKjdcgen::readsWordsAndRules()
{
    QCOMPARE(m_data.entries.size(), 17);
    const DicEntry &kaku = m_data.entries.at(0); // files in name order: Noun, Postp, Verb
    QCOMPARE(kaku.headword, QStringLiteral("学校"));
    QCOMPARE(kaku.cost, 500);
    QCOMPARE(m_data.entries.at(4).cost, 3999); // no cost given
    QCOMPARE(m_data.entries.at(11).headword, QStringLiteral("(")); // quoted atom
    QCOMPARE(m_data.entries.at(15).conjugationType, QStringLiteral("五段・カ行イ音便"));
    QCOMPARE(m_data.forms.value(QStringLiteral("一段")).size(), 2);
    // The three-part rule is left out.
    QCOMPARE(m_data.rules.size(), 11);
    QCOMPARE(m_data.rules.at(4).after.base, QStringLiteral("を"));
    QCOMPARE(m_data.rules.at(0).before.form, QStringLiteral("連用形"));
    QVERIFY(m_data.rules.at(0).before.type.isEmpty()); // "*"
    QCOMPARE(expandReadingAlternatives(QStringLiteral("{フウギ/フウキ}ル")),
        QStringList({ QStringLiteral("フウギル"), QStringLiteral("フウキル") }));
    QCOMPARE(katakanaToHiragana(QStringLiteral("ヴァイオリンーカ")), QStringLiteral("ヴぁいおりんーか"));
}

void TestKjdcgen::refusesBrokenInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("unbalanced word") << "Noun.dic" << QByteArray("(品詞 (名詞 一般)) ((見出し語 (木 1)) (読み キ)\n");
    QTest::newRow("word without reading") << "Noun.dic" << QByteArray("(品詞 (名詞 一般)) ((見出し語 (木 1)))\n");
    QTest::newRow("unbalanced forms") << "cforms.cha" << QByteArray("(一段 ((基本形 る ル))\n");
    QTest::newRow("rule without pattern") << "connect.cha" << QByteArray("((() ()) 10)\n");
}

void TestKjdcgen::refusesBrokenInput()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Noun.dic"), nouns));
    QVERIFY(writeFile(dir.filePath("cforms.cha"), forms));
    QVERIFY(writeFile(dir.filePath("connect.cha"), connections));
    QVERIFY(writeFile(dir.filePath(file), text.constData()));
    IpadicData data;
    QString error;
    QVERIFY(!readIpadic(dir.path(), &data, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!readIpadic(dir.filePath("missing"), &data, &error));
}

void TestKjdcgen::expandsForms()
{
    QStringList kaku, heta;
    for (const Form &f : m_expansion.forms) {
        const QString text = f.reading + QLatin1Char('/') + f.candidate + QLatin1Char('/')
            + m_expansion.contexts.at(f.context).form + (f.baseForm ? "*" : "");
        if (m_data.entries.at(f.entry).headword == QStringLiteral("書く"))
            kaku.append(text);
        if (m_data.entries.at(f.entry).headword == QStringLiteral("下手"))
            heta.append(text);
    }
    QCOMPARE(
        kaku, QStringList({ "かく/書く/基本形*", "かか/書か/未然形", "かき/書き/連用形", "かい/書い/連用タ接続" }));
    QCOMPARE(heta, QStringList({ "へた/下手/*", "したて/下手/*" }));
    // An empty ending (一段 連用形 "*") leaves the stem.
    QVERIFY(contextOf(QStringLiteral("い"), QStringLiteral("連用形")) >= 0);
    QCOMPARE(m_expansion.unconjugated, 0);
    // 3 + 2 (下手) + 8 single nouns and symbols + 4 (書く) + 2 (いる) + 2 (ます) + 2 particles
    QCOMPARE(m_expansion.forms.size(), 23);
    // The base word is part of the context only where a rule names it: を, not が.
    const Context &wo = m_expansion.contexts.at(contextOf(QStringLiteral("を")));
    QCOMPARE(wo.base, QStringLiteral("を"));
    QVERIFY(m_expansion.contexts.at(contextOf(QStringLiteral("が"))).base.isEmpty());
}

void TestKjdcgen::numbersContexts()
{
    const auto right = [this](const QString &candidate, const QString &form = QString()) {
        return m_numbering.right.at(contextOf(candidate, form));
    };
    const auto left = [this](const QString &candidate, const QString &form = QString()) {
        return m_numbering.left.at(contextOf(candidate, form));
    };
    // Rows: 名詞 数 and 固有名詞 may both be followed by を alone; 名詞 一般 also by nouns, verbs and symbols.
    QCOMPARE(right("一"), right("富士"));
    QVERIFY(right("学校") != right("一"));
    // No rule follows 未然形 or 連用タ接続, nor the particle が.
    QCOMPARE(right("書か", "未然形"), right("書い", "連用タ接続"));
    QCOMPARE(right("書か", "未然形"), right("が"));
    QVERIFY(right("書き", "連用形") != right("書く", "基本形"));
    // Columns: every form of 書く follows を only; 名詞 数 also follows a symbol, 固有名詞 only the sentence start.
    QCOMPARE(left("書く", "基本形"), left("書き", "連用形"));
    QVERIFY(left("一") != left("富士"));
    QVERIFY(left("学校") != left("富士"));
    for (int l : m_numbering.left)
        QVERIFY(l >= 4);
    QCOMPARE(m_numbering.rules.rightCount, m_numbering.rules.byRight.size());
    int maxLeft = 0;
    for (int l : m_numbering.left)
        maxLeft = qMax(maxLeft, l);
    QCOMPARE(m_numbering.rules.leftCount, maxLeft);
    // Connections by number.
    const Rules &rules = m_numbering.rules;
    QVERIFY(connects(rules, right("書き", "連用形"), left("ます", "基本形")));
    QVERIFY(!connects(rules, right("書く", "基本形"), left("ます", "基本形")));
    QVERIFY(connects(rules, right("を"), left("書く", "基本形")));
    QVERIFY(!connects(rules, right("が"), left("書く", "基本形")));
    QVERIFY(connects(rules, right("学校"), left("を")));
    QVERIFY(!connects(rules, right("学校"), left("が")));
}

void TestKjdcgen::terminalRows()
{
    const Rules &rules = m_numbering.rules;
    const auto terminals = [&](const QString &candidate, const QString &form) {
        const int r = m_numbering.right.at(contextOf(candidate, form));
        return QString::number(connects(rules, r, 1)) + QString::number(connects(rules, r, 2))
            + QString::number(connects(rules, r, 3));
    };
    QCOMPARE(terminals("書く", "基本形"), QStringLiteral("110")); // ends a sentence
    QCOMPARE(terminals("ます", "基本形"), QStringLiteral("110"));
    QCOMPARE(terminals("を", QString()), QStringLiteral("011")); // before a verb: inside a sentence
    QCOMPARE(terminals("学校", QString()), QStringLiteral("011")); // before nouns
    QCOMPARE(terminals("書き", "連用形"), QStringLiteral("000")); // before ます only
    QCOMPARE(terminals("ＡＢ", QString()), QStringLiteral("011"));
    QCOMPARE(terminals("＊", QString()), QStringLiteral("011")); // before 名詞 数
}

void TestKjdcgen::classFields()
{
    const Rules &rules = m_numbering.rules;
    const int noun = contextOf(QStringLiteral("学校"));
    const int symbol = contextOf(QStringLiteral("＊"));
    const int proper = contextOf(QStringLiteral("富士"));
    const int number = contextOf(QStringLiteral("一"));
    QCOMPARE(int(rules.classes[0]), 2);
    QCOMPARE(int(rules.classes[15]), 1);
    QCOMPARE(int(rules.classes[16]), 3);
    QCOMPARE(int(rules.classes[6]), m_numbering.left.at(noun));
    QCOMPARE(int(rules.classes[10]), m_numbering.left.at(noun));
    QCOMPARE(int(rules.classes[7]), m_numbering.right.at(noun));
    QCOMPARE(int(rules.classes[11]), m_numbering.right.at(noun));
    QCOMPARE(int(rules.classes[12]), m_numbering.left.at(symbol));
    QCOMPARE(int(rules.classes[4]), m_numbering.left.at(symbol));
    QCOMPARE(int(rules.classes[13]), m_numbering.right.at(symbol));
    QCOMPARE(int(rules.classes[5]), m_numbering.right.at(symbol));
    QCOMPARE(int(rules.classes[8]), m_numbering.left.at(proper));
    QCOMPARE(int(rules.classes[9]), m_numbering.right.at(proper));
    QCOMPARE(int(rules.classes[3]), m_numbering.right.at(number));
    QCOMPARE(int(rules.classes[14]), m_numbering.right.at(number));
    QCOMPARE(int(rules.classes[1]) + int(rules.classes[2]), 0);
}

void TestKjdcgen::levels_data()
{
    QTest::addColumn<QVector<int>>("costs");
    QTest::addColumn<QVector<int>>("levels");
    QTest::newRow("one word") << QVector<int> { 500 } << QVector<int> { 63 };
    QTest::newRow("ties share the level") << QVector<int> { 100, 100, 200, 300 } << QVector<int> { 63, 63, 31, 15 };
    QTest::newRow("many words") << QVector<int>(128, 7) + QVector<int> { 8 }
                                << QVector<int>(128, 63) + QVector<int> { 0 };
}

void TestKjdcgen::levels()
{
    QFETCH(QVector<int>, costs);
    QFETCH(QVector<int>, levels);
    QCOMPARE(levelsForSortedCosts(costs), levels);
}

void TestKjdcgen::choosesWordsPerSlot()
{
    const SlotWords &s = m_generated.slotWords;
    // Slot 5: every independent form, cheapest first (a later reading alternative and a proper noun of two kana
    // costing more); no suffix, dependent verb, costly proper noun, symbol, nor a reading outside hiragana.
    const QStringList five = texts(s.words[5]);
    QCOMPARE(five,
        QStringList({ "いち/一", "がっこう/学校", "えーびー/ＡＢ", "ぱん/パン", "かい/書い", "かか/書か", "かき/書き",
            "かく/書く", "へた/下手", "したて/下手", "き/木", "ふじ/富士" }));
    const Word *pan = findWord(s.words[5], QStringLiteral("ぱん"), QStringLiteral("パン"));
    QVERIFY(pan && pan->katakana);
    QVERIFY(!findWord(s.words[5], QStringLiteral("がっこう"), QStringLiteral("学校"))->katakana);
    // Stem levels follow the cost, one level per 64: 一 costs 100 and 10 to start a clause, 富士 2400, 3000 as a
    // proper noun of two kana and 10, beyond the lowest level.
    QCOMPARE(s.words[5].first().level, 63 - 110 / 64);
    QCOMPARE(s.words[5].last().level, 0);
    // Slot 4: single kanji.
    QCOMPARE(texts(s.words[4]), QStringList({ "いち/一", "き/木" }));
    // Slot 6: ending forms written in hiragana (the dependent verb いる included), and the suffixes.
    QCOMPARE(texts(s.words[6]),
        QStringList({ "が/が", "まし/まし", "ます/ます", "を/を", "い/い", "いる/いる", "せい/生", "ほん/本" }));
    // Slot 3: endings in base form and counters, but none that follows no word (が).
    QCOMPARE(texts(s.words[3]), QStringList({ "ます/ます", "を/を", "いる/いる", "ほん/本" }));
    // Slots 0, 1 and 2: base forms of independent words, each text once: words of one kana, then of two or three,
    // then longer ones, each cheapest first; the records with shorter readings, then cheaper words, last.
    QCOMPARE(texts(s.words[0]), QStringList({ "き/木", "いち/一", "ぱん/パン" }));
    QCOMPARE(texts(s.words[1]), QStringList({ "かく/書く", "へた/下手" }));
    QCOMPARE(texts(s.words[2]), QStringList({ "えーびー/ＡＢ", "がっこう/学校", "したて/下手", "ふじ/富士" }));
}

void TestKjdcgen::imagesCheckAndRepeat()
{
    for (int i = 0; i < ImageCount; ++i) {
        const QByteArray &image = m_generated.images[i];
        QVERIFY2(!image.isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(dscVerifyImage(reinterpret_cast<const quint8 *>(image.constData()), quint32(image.size())), 0);
    }
    QString error;
    QVERIFY2(selfCheckDictionaries(m_generated, &error), qPrintable(error));
    GeneratedDictionaries again;
    SlotLimits limits;
    limits.prediction = 3;
    limits.longPrediction = 2;
    QVERIFY(generateDictionaries(m_data, &again, &error, limits));
    for (int i = 0; i < ImageCount; ++i)
        QCOMPARE(again.images[i], m_generated.images[i]);
    // An image without words is refused, not written empty.
    QVERIFY(!generateDictionaries(m_dir.path(), &again, &error));
    QVERIFY2(error.contains(QStringLiteral("slot 1")), qPrintable(error));
}

void TestKjdcgen::selfCheckFindsMissingWord()
{
    for (int slot : { 0, 2, 3, 5, 6 }) {
        GeneratedDictionaries broken = m_generated;
        Word extra = broken.slotWords.words[slot].first();
        extra.candidate = QStringLiteral("欠");
        broken.slotWords.words[slot].append(extra);
        QString error;
        QVERIFY(!selfCheckDictionaries(broken, &error));
        QVERIFY2(error.contains(QStringLiteral("欠")), qPrintable(error));
    }
    GeneratedDictionaries damaged = m_generated;
    damaged.images[5][damaged.images[5].size() - 1] = 'X'; // trailer
    QString error;
    QVERIFY(!selfCheckDictionaries(damaged, &error));
    damaged = m_generated;
    damaged.rules.classes[6] += 1;
    QVERIFY(!selfCheckDictionaries(damaged, &error));
}

void TestKjdcgen::ranksPrediction()
{
    QTemporaryDir dir;
    IpadicData data;
    QString error;
    QVERIFY2(readFixture(dir, rankedNouns, forms, rankedConnections, &data, &error), qPrintable(error));
    QCOMPARE(data.rules.at(0).cost, 600);
    // Slot 0: the five words of one to three kana that rank best; slot 1: the next three; a record: 山道.
    SlotLimits limits;
    limits.prediction = 5;
    limits.longPrediction = 3;
    GeneratedDictionaries generated;
    QVERIFY2(generateDictionaries(data, &generated, &error, limits), qPrintable(error));
    QCOMPARE(texts(generated.slotWords.words[2]), QStringList({ "やまみち/山道" }));
    const QVector<Word> prediction = generated.slotWords.words[0] + generated.slotWords.words[1];

    // The words of one reading in the order the search gives them: by level, then as stored.
    const auto order = [&](const QString &reading) {
        QVector<Word> group;
        for (const Word &w : prediction) {
            if (w.reading == reading)
                group.append(w);
        }
        std::stable_sort(group.begin(), group.end(), [](const Word &a, const Word &b) { return a.level > b.level; });
        return texts(group);
    };
    // The common word before its kana spelling, the short proper noun far below both although it costs less.
    QCOMPARE(order(QStringLiteral("やま")), QStringList({ "やま/山", "やま/やま", "やま/耶麻" }));
    // A noun before a prefix of the same reading; a later reading alternative below the first.
    QCOMPARE(order(QStringLiteral("お")), QStringList({ "お/尾", "お/お" }));
    const Word *ue = findWord(prediction, QStringLiteral("うえ"), QStringLiteral("上"));
    const Word *kami = findWord(prediction, QStringLiteral("かみ"), QStringLiteral("上"));
    QVERIFY(ue && kami && ue->level > kami->level);
    // Every word of exactly a reading above every longer word, however cheap: for the prefix やま, the proper
    // noun 耶麻 still comes before the common 山口.
    int lowestShort = 63;
    for (const Word &w : prediction) {
        if (w.reading == QStringLiteral("やま"))
            lowestShort = qMin(lowestShort, w.level);
    }
    for (const Word &w : prediction) {
        if (w.reading == QStringLiteral("やまぐち"))
            QVERIFY(w.level < lowestShort);
    }
    // All of slots 0 and 1 above the records, which the engine scales to 245 (level 30.5).
    for (const Word &w : prediction)
        QVERIFY(w.level >= 31);

    // The dependent noun の is an ending, and the rule costing 3200 does not let it follow a common noun.
    QVERIFY(!findWord(generated.slotWords.words[5], QStringLiteral("の"), QStringLiteral("の")));
    const Word *yama = findWord(generated.slotWords.words[5], QStringLiteral("やま"), QStringLiteral("山"));
    const Word *yamaProper = findWord(generated.slotWords.words[5], QStringLiteral("やま"), QStringLiteral("耶麻"));
    const Word *no = findWord(generated.slotWords.words[6], QStringLiteral("の"), QStringLiteral("の"));
    QVERIFY(yama && yamaProper && no);
    QVERIFY(!connects(generated.rules, yama->right, no->left));
    QVERIFY(connects(generated.rules, yamaProper->right, no->left));
    // As a stem, the proper noun 耶麻 stays below 山 although its start rule costs less.
    QVERIFY(yama->level > yamaProper->level);
}

void TestKjdcgen::convertsByTheRules()
{
    QTemporaryDir dir;
    IpadicData data;
    QString error;
    QVERIFY2(readFixture(dir, ruleWords, ruleForms, ruleConnections, &data, &error), qPrintable(error));
    GeneratedDictionaries generated;
    SlotLimits limits;
    limits.prediction = 4;
    limits.longPrediction = 4;
    QVERIFY2(generateDictionaries(data, &generated, &error, limits), qPrintable(error));
    QVERIFY2(selfCheckDictionaries(generated, &error), qPrintable(error));
    KanjiImage images[KanjiImageCount];
    for (int i = 0; i < KanjiImageCount; ++i) {
        images[i].data = reinterpret_cast<const quint8 *>(generated.images[i].constData());
        images[i].size = quint32(generated.images[i].size());
    }
    KanjiDictionary dictionary(images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    const auto candidates = [&](const QString &reading) {
        QStringList texts;
        for (const KanjiClause &clause : converter.clauseCandidates(reading))
            texts << clause.candidate;
        return texts;
    };
    const auto sentence = [&](const QString &reading) {
        QStringList texts;
        if (const QSharedPointer<KanjiSentence> converted = converter.convertSentence(reading)) {
            for (const KanjiClause &clause : converted->clauses)
                texts << clause.candidate;
        }
        return texts.join(QLatin1Char('|'));
    };

    // A compound of a noun of two kanji and a suffix is offered as one clause; a noun of one kanji takes none.
    QCOMPARE(candidates(QStringLiteral("たんじょうび")).value(0), QStringLiteral("誕生日"));
    QCOMPARE(candidates(QStringLiteral("かいしゃいん")).value(0), QStringLiteral("会社員"));
    QVERIFY(!candidates(QStringLiteral("きび")).contains(QStringLiteral("木日")));
    // The suffix ends only a single clause: a sentence's conversion does not make the compound.
    QVERIFY(!sentence(QStringLiteral("たんじょうび")).contains(QStringLiteral("日")));

    // 書い joins た, and may not end a clause before 社員, as IPAdic's costly rule would let it.
    QCOMPARE(sentence(QStringLiteral("かいた")), QStringLiteral("書いた"));
    QVERIFY2(!sentence(QStringLiteral("かいしゃいん")).startsWith(QStringLiteral("書い|")),
        qPrintable(sentence(QStringLiteral("かいしゃいん"))));
    QVERIFY(!candidates(QStringLiteral("かい")).contains(QStringLiteral("書い")));

    // The kanji spelling first, although IPAdic rates カギ and かぎ cheaper: as a stem and as a prediction.
    QCOMPARE(candidates(QStringLiteral("かぎ")).value(0), QStringLiteral("鍵"));
    const QVector<Word> prediction = generated.slotWords.words[0] + generated.slotWords.words[1];
    const Word *kanji = findWord(prediction, QStringLiteral("かぎ"), QStringLiteral("鍵"));
    const Word *katakana = findWord(prediction, QStringLiteral("かぎ"), QStringLiteral("カギ"));
    const Word *hiragana = findWord(prediction, QStringLiteral("かぎ"), QStringLiteral("かぎ"));
    QVERIFY(kanji && katakana && hiragana);
    QVERIFY(kanji->level > katakana->level);
    QVERIFY(kanji->level > hiragana->level);
}

void TestKjdcgen::readsAddedWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("words and comments")
        << QByteArray("# comment\nしょうみきげん\t賞味期限\t名詞 一般\n\nろっとばんごう\tロット番号\t名詞  一般\n") << 2;
    QTest::newRow("two fields") << QByteArray("しょうみきげん\t賞味期限\n") << -1;
    QTest::newRow("katakana reading") << QByteArray("ショウミキゲン\t賞味期限\t名詞 一般\n") << -1;
    QTest::newRow("no part of speech") << QByteArray("しょうみきげん\t賞味期限\t \n") << -1;
}

void TestKjdcgen::readsAddedWords()
{
    QFETCH(QByteArray, text);
    QFETCH(int, words);
    QVector<DicEntry> entries;
    QString error;
    const bool read = parseAddedWordsText(QString::fromUtf8(text), &entries, &error);
    QCOMPARE(read, words >= 0);
    if (!read) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(entries.size(), words);
    QCOMPARE(entries.last().headword, QStringLiteral("ロット番号"));
    QCOMPARE(entries.last().pos, QStringList({ "名詞", "一般" }));
    QCOMPARE(entries.last().cost, int(AddedWordCost));
    // Through the generator: an added word is predicted and converted like IPAdic's.
    IpadicData data = m_data;
    data.entries += entries;
    SlotLimits limits;
    limits.prediction = 3;
    limits.longPrediction = 2;
    GeneratedDictionaries generated;
    QVERIFY2(generateDictionaries(data, &generated, &error, limits), qPrintable(error));
    const QVector<Word> prediction
        = generated.slotWords.words[0] + generated.slotWords.words[1] + generated.slotWords.words[2];
    QVERIFY(findWord(prediction, QStringLiteral("しょうみきげん"), QStringLiteral("賞味期限")));
    QVERIFY(findWord(generated.slotWords.words[5], QStringLiteral("ろっとばんごう"), QStringLiteral("ロット番号")));
}

QTEST_GUILESS_MAIN(TestKjdcgen)
#include "tst_kjdcgen.moc"
