#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "myvicetoolbutton.h"
#include "qpinyininputmethod.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The pinyin method on the real engine, typing into a focused line edit through the input context: spelling,
// pre-edit text, candidates, commits, and keys passed on.
class TestPinyinInputMethod : public QObject
{
    Q_OBJECT

private:
    QPinyinInputMethod *method() const
    {
        return qobject_cast<QPinyinInputMethod *>(InputContext::instance()->currentInputMethod());
    }

    void setLanguage(int mode)
    {
        InputContext::instance()->inputPanel()->keyboardForm()->setLanguage(mode);
        QCOMPARE(currentKeyboardLanguage, mode);
    }

    // Space-separated keys as the Chinese key area sends them: a letter or "'" with its key code, "Space",
    // "Return", "BS", "，" (the layout's own punctuation key), and a letter key's code followed by another text
    // ("K，", "W2": a symbol page's key). "=你好" taps that candidate in the bar.
    void type(const QString &keys)
    {
        const QStringList tokens = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            if (token.startsWith(QLatin1Char('='))) {
                const int index = m_offered.indexOf(token.mid(1));
                QVERIFY2(index >= 0, qPrintable(token.mid(1) + QStringLiteral(" not offered")));
                method()->chooseCandidate(index);
            } else if (token == QLatin1String("Space"))
                method()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
            else if (token == QLatin1String("Return"))
                method()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
            else if (token == QLatin1String("BS"))
                method()->keyEvent(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
            else if (token == QStringLiteral("\uFF0C"))
                method()->keyEvent(Qt::Key_Context1, token, Qt::NoModifier);
            else if (token.size() > 1)
                method()->keyEvent(static_cast<Qt::Key>(token.at(0).unicode()), token.mid(1), Qt::NoModifier);
            else
                method()->keyEvent(static_cast<Qt::Key>(token.at(0).toUpper().unicode()), token, Qt::NoModifier);
        }
    }

    // Letters as separate keys.
    static QString letters(const QString &spelling)
    {
        QStringList keys;
        for (const QChar c : spelling)
            keys << QString(c);
        return keys.join(QLatin1Char(' '));
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingLineEdit> m_edit;
    QStringList m_offered; // the candidate bar
    QMetaObject::Connection m_bar;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        InputContext::instance();
        m_edit = std::make_unique<RecordingLineEdit>();
        m_edit->show();
        m_edit->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_edit.get()));
        QVERIFY(m_edit->hasFocus());
        QCOMPARE(InputContext::instance()->focusObject(), m_edit.get());
        QVERIFY(InputContext::instance()->inputPanel());
    }
    void init()
    {
        setLanguage(InputContext::Chinese);
        method()->reset();
        m_edit->clear();
        m_edit->clearEvents();
        // A language change drops every connection of the method.
        disconnect(m_bar);
        m_offered.clear();
        m_bar = connect(method(), &QAbstractInputMethod::showCandidateList, this,
            [this](const QStringList &list) { m_offered = list; });
    }

    void shouldOpenTheEngineAtTheFirstChineseKey();
    void shouldComposeAndCommit_data();
    void shouldComposeAndCommit();
    void shouldShowTheSpellingInUpperCaseSyllablesAndOfferEveryCandidate();
    void shouldFixAChosenCandidateAndOfferTheFirstBlockForTheRest();
    void shouldNotAddLettersPastTheLimits_data();
    void shouldNotAddLettersPastTheLimits();
    void shouldChooseThroughALongSpelling();
    void shouldEndInCharactersWhenTheFirstCandidateIsTapped_data();
    void shouldEndInCharactersWhenTheFirstCandidateIsTapped();
    void shouldWriteALearnedWordToTheUserDictionaryAtOnce();
    void shouldTypeNothingWithAnEmptySymbolKey_data();
    void shouldTypeNothingWithAnEmptySymbolKey();
    void shouldPassEveryKeyOnInOtherLanguages();
};

void TestPinyinInputMethod::shouldComposeAndCommit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("commits");

    const QString nihao = QStringLiteral("\u4F60\u597D");
    QTest::newRow("nihao + Space commits the first candidate") << ""
                                                               << "n i h a o Space" << nihao << QStringList { nihao };
    QTest::newRow("ni + Return commits the letters") << ""
                                                     << "n i Return"
                                                     << "ni" << QStringList { "ni" };
    QTest::newRow("apostrophe first is dropped") << ""
                                                 << "' n i Return"
                                                 << "ni" << QStringList { "ni" };
    QTest::newRow("x then two apostrophes keeps one") << ""
                                                      << "x ' ' Return"
                                                      << "x'" << QStringList { "x'" };
    QTest::newRow("Backspace idle deletes in the field") << "ab"
                                                         << "BS"
                                                         << "a" << QStringList();
    QTest::newRow("Backspace composing shortens the spelling") << ""
                                                               << "n i h BS Return"
                                                               << "ni" << QStringList { "ni" };
    QTest::newRow("Backspace on the last letter ends the composition") << "ab"
                                                                       << "n BS BS"
                                                                       << "a" << QStringList();
    QTest::newRow("punctuation idle reaches the field") << ""
                                                        << "\uFF0C"
                                                        << "\uFF0C" << QStringList();
    QTest::newRow("symbol on a letter key idle reaches the field") << ""
                                                                   << "K\uFF0C"
                                                                   << "\uFF0C" << QStringList();

    // Only letters and the apostrophe spell; any other character, on a letter key of a symbol page or on the
    // layout's own punctuation keys, reaches the field while nothing is composed and is dropped while composing.
    const QString ni = QStringLiteral("\u4F60");
    QTest::newRow("punctuation composing is dropped") << ""
                                                      << "n i h a o \uFF0C Space" << nihao << QStringList { nihao };
    QTest::newRow("symbol on a letter key composing is dropped")
        << ""
        << "n i h a o K\uFF0C Space" << nihao << QStringList { nihao };
    QTest::newRow("digit idle reaches the field") << "a"
                                                  << "W2"
                                                  << "a2" << QStringList();
    QTest::newRow("digits and symbols between syllables join no spelling")
        << ""
        << "n i W2 E# R_ L; h a o Space" << nihao << QStringList { nihao };
    QTest::newRow("a Latin-1 letter joins no spelling") << ""
                                                        << "n i E\u00E9 Return"
                                                        << "ni" << QStringList { "ni" };
    QTest::newRow("apostrophe on a letter key spells") << ""
                                                       << "x i X' a n Return"
                                                       << "xi'an" << QStringList { "xi'an" };
    QTest::newRow("upper-case letters spell in lower case") << ""
                                                            << "N I H A O Space" << nihao << QStringList { nihao };
    QTest::newRow("a digit after a choice reaches the field") << ""
                                                               << "n i Space W2" << ni + "2" << QStringList { ni };

    // Return after a choice: the chosen characters, then the rest of the spelling in letters.
    const QString ma = nihao + QStringLiteral("ma");
    QTest::newRow("Return after a choice") << ""
                                           << "n i h a o m a =" + nihao + " Return" << ma << QStringList { ma };
    QTest::newRow("Return after a choice, apostrophes")
        << ""
        << "n i ' h a o ' m a =" + nihao + " Return" << ma << QStringList { ma };
}

void TestPinyinInputMethod::shouldComposeAndCommit()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QStringList, commits);

    m_edit->setText(before);
    m_edit->clearEvents();
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(keys);
    QCOMPARE(m_edit->text(), after);
    QCOMPARE(m_edit->commits(), commits);
    // Ends idle: no pre-edit text and an empty candidate bar.
    if (!m_edit->events.isEmpty())
        QCOMPARE(m_edit->events.last().preedit, QString());
    if (!lists.isEmpty())
        QCOMPARE(lists.last().at(0).toStringList(), QStringList());
}

void TestPinyinInputMethod::shouldOpenTheEngineAtTheFirstChineseKey()
{
    // The context, its panel and Chinese chosen leave the dictionary alone; the first Chinese key opens it.
    const QString copy = QDir::current().absoluteFilePath(QStringLiteral("pinyin/dict_pinyin.dat"));
    QVERIFY(!QFile::exists(copy));
    setLanguage(InputContext::English);
    type(QStringLiteral("n"));
    QVERIFY(!QFile::exists(copy));

    setLanguage(InputContext::Chinese);
    m_edit->clear();
    type(QStringLiteral("n i h a o Space"));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(m_edit->text(), QStringLiteral("\u4F60\u597D"));
}

void TestPinyinInputMethod::shouldShowTheSpellingInUpperCaseSyllablesAndOfferEveryCandidate()
{
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(QStringLiteral("n i h a o"));
    QCOMPARE(m_edit->preedits().last(), QStringLiteral("NI'HAO"));
    QCOMPARE(m_edit->text(), QString());
    QVERIFY(m_edit->keyEvents.isEmpty());
    QCOMPARE(lists.last().at(0).toStringList().value(0), QStringLiteral("\u4F60\u597D"));

    // A short spelling has many candidates; the bar gets them all, not only the first block.
    method()->reset();
    type(QStringLiteral("s"));
    QVERIFY(lists.last().at(0).toStringList().size() > 100);
    method()->reset();
    QCOMPARE(m_edit->events.last().preedit, QString());
}

void TestPinyinInputMethod::shouldFixAChosenCandidateAndOfferTheFirstBlockForTheRest()
{
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(QStringLiteral("n i h a o"));
    const QStringList offered = lists.last().at(0).toStringList();
    QVERIFY(offered.size() > 20);
    const QString chosen = offered.at(3);
    QCOMPARE(chosen.size(), 1); // one syllable of two

    method()->chooseCandidate(3);
    const QStringList rest = lists.last().at(0).toStringList();
    QVERIFY(!rest.isEmpty() && rest.size() <= 20);
    QVERIFY(m_edit->preedits().last().startsWith(chosen));
    QVERIFY(m_edit->commits().isEmpty());

    type(QStringLiteral("Space"));
    QCOMPARE(m_edit->commits().size(), 1);
    QVERIFY(m_edit->text().startsWith(chosen));
    QCOMPARE(m_edit->text().size(), 2);
}

void TestPinyinInputMethod::shouldNotAddLettersPastTheLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("syllables");

    // Seven syllables; the "m" of an eighth is refused, and so is the "a" after it.
    QTest::newRow("an eighth syllable") << "woshizhongguorennihaoma"
                                        << "woshizhongguorennihao" << 7;
    QTest::newRow("a seventh syllable grows") << "nihaonihaonihaozhuang"
                                              << "nihaonihaonihaozhuang" << 7;
    QTest::newRow("39 letters") << "zhuangzhuangzhuangzhuangzhuangzhuangzhuang"
                                << "zhuangzhuangzhuangzhuangzhuangzhuangzhu" << 7;
    QTest::newRow("an apostrophe past 39") << "zhuangzhuangzhuangzhuangzhuangzhuangzhu'"
                                           << "zhuangzhuangzhuangzhuangzhuangzhuangzhu" << 7;
    // No Mandarin syllable begins with "fi"; the engine would find no syllable at all.
    QTest::newRow("no fi") << "nihaofia"
                           << "nihaofa" << 3;
    QTest::newRow("letters up to an apostrophe") << "xian'xian'xian'xian'xian'xian'xian'x"
                                                 << "xian'xian'xian'xian'xian'xian'xian'" << 7;
    // A letter that neither ends nor begins a syllable would stay undecoded, with every letter after it.
    QTest::newRow("i after a syllable") << "nihaoishi"
                                        << "nihaoshi" << 3;
    QTest::newRow("u and v after a syllable") << "nihaouuvma"
                                              << "nihaouma" << 4;
    QTest::newRow("i after an apostrophe") << "xi'i'an"
                                           << "xi'an" << 2;
    QTest::newRow("i at the syllable limit") << "zhonghuarenmingongheguowansuishijiedatuanjie"
                                             << "zhonghuarenmingongheguo" << 7;
    // Nothing decodes: the letters stay as typed, as one candidate.
    QTest::newRow("i first") << "ishi"
                             << "ishi" << 1;
}

void TestPinyinInputMethod::shouldNotAddLettersPastTheLimits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, syllables);

    type(letters(typed));
    // The decoded syllables in upper case, joined by apostrophes.
    QCOMPARE(m_edit->preedits().last().split(QLatin1Char('\''), Qt::SkipEmptyParts).size(), syllables);
    type(QStringLiteral("Return"));
    QCOMPARE(m_edit->text(), kept);
}

// Choices in a long spelling, with more letters after a choice: the limit counts the undecided syllables only.
void TestPinyinInputMethod::shouldChooseThroughALongSpelling()
{
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(letters(QStringLiteral("woshizhongguorennihao")));
    // A single character fixes "wo"; "ma" then makes seven undecided syllables again, and "n" would be an eighth.
    int single = lists.last().at(0).toStringList().indexOf(QRegularExpression(QStringLiteral("^.$")));
    QVERIFY(single > 0);
    method()->chooseCandidate(single);
    type(QStringLiteral("m a n"));
    QCOMPARE(m_edit->preedits().last().count(QLatin1Char('\'')), 6);
    for (int round = 0; round < 10 && !lists.last().at(0).toStringList().isEmpty(); ++round) {
        const QStringList offered = lists.last().at(0).toStringList();
        single = offered.indexOf(QRegularExpression(QStringLiteral("^.$")));
        method()->chooseCandidate(single < 0 ? offered.size() - 1 : single);
    }
    QCOMPARE(m_edit->commits().size(), 1);
    QCOMPARE(m_edit->text().size(), 8);
    QCOMPARE(m_edit->events.last().preedit, QString());

    // And the longest spelling, chosen a character at a time.
    m_edit->clear();
    type(letters(QStringLiteral("zhuangzhuangzhuangzhuangzhuangzhuangzhu")));
    for (int round = 0; round < 10 && !lists.last().at(0).toStringList().isEmpty(); ++round) {
        const QStringList offered = lists.last().at(0).toStringList();
        single = offered.indexOf(QRegularExpression(QStringLiteral("^.$")));
        method()->chooseCandidate(single < 0 ? 0 : single);
    }
    QCOMPARE(m_edit->text().size(), 7);
    m_edit->clear();
    type(QStringLiteral("n i h a o Space"));
    QCOMPARE(m_edit->text(), QStringLiteral("\u4F60\u597D"));
}

void TestPinyinInputMethod::shouldEndInCharactersWhenTheFirstCandidateIsTapped_data()
{
    QTest::addColumn<QString>("spelling");

    for (const char *spelling : { "zhonghuarenmingongheguowansuishijiedatuanjie", "nihaoishijie", "nihaouuu", "lvvi",
             "nvuvi", "xi'i'an", "ni'hao'ishi''u", "zhuangzhuangzhuangzhuangzhuangzhuangzhuangzhuang",
             "woshizhongguorennihaomaya", "xian'xian'xian'xian'xian'xian'xian'xian", "nihaofia", "aoiuv" })
        QTest::newRow(spelling) << QString::fromLatin1(spelling);

    // Random spellings, rich in vowels. They begin with a letter a syllable can begin with: a spelling that begins
    // with i, u or v decodes nowhere and is committed in letters.
    QRandomGenerator random(7);
    const QString first = QStringLiteral("abcdefghjklmnopqrstwxyz");
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzaeiouaeiouuuiivngh'");
    for (int row = 0; row < 40; ++row) {
        QString spelling(first.at(random.bounded(first.size())));
        const int length = random.bounded(1, 46);
        while (spelling.size() < length)
            spelling += alphabet.at(random.bounded(alphabet.size()));
        QTest::addRow("random %d %s", row, qPrintable(spelling)) << spelling;
    }
}

// Whatever was typed, the bar offers something while anything is composed, and tapping its first candidate ends in
// characters: no letter is left over.
void TestPinyinInputMethod::shouldEndInCharactersWhenTheFirstCandidateIsTapped()
{
    QFETCH(QString, spelling);

    const auto composing = [this] { return !m_edit->events.isEmpty() && !m_edit->events.last().preedit.isEmpty(); };
    for (const QChar c : spelling) {
        type(c);
        QVERIFY2(!composing() || !m_offered.isEmpty(), qPrintable(m_edit->events.last().preedit));
    }
    for (int round = 0; round < 40 && composing(); ++round) {
        method()->chooseCandidate(0);
        QVERIFY2(!composing() || !m_offered.isEmpty(), qPrintable(m_edit->events.last().preedit));
    }
    QVERIFY(!composing());
    QCOMPARE(m_edit->commits().size(), 1);
    QVERIFY2(!m_edit->text().contains(QRegularExpression(QStringLiteral("[a-z']"))), qPrintable(m_edit->text()));
}

// The engine writes what it learned only when told to or when it closes, which a device switched off never does.
void TestPinyinInputMethod::shouldWriteALearnedWordToTheUserDictionaryAtOnce()
{
    const auto userDictionary = [] {
        QFile file(QDir::current().absoluteFilePath(QStringLiteral("pinyin/user_dict.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = userDictionary();
    QVERIFY(!before.isEmpty());

    // A sentence made of single characters is new to the engine.
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(letters(QStringLiteral("zhongguorenmin")));
    QString chosen;
    for (int round = 0; round < 10 && !lists.last().at(0).toStringList().isEmpty(); ++round) {
        const QStringList offered = lists.last().at(0).toStringList();
        const int single = offered.lastIndexOf(QRegularExpression(QStringLiteral("^.$")));
        QVERIFY(single > 0);
        chosen += offered.at(single);
        method()->chooseCandidate(single);
    }
    QCOMPARE(m_edit->text(), chosen);
    QCOMPARE(chosen.size(), 4);
    const QByteArray after = userDictionary();
    QVERIFY(after != before);

    // Learned: the same letters offer it now.
    type(letters(QStringLiteral("zhongguorenmin")));
    QVERIFY(lists.last().at(0).toStringList().contains(chosen));
}

void TestPinyinInputMethod::shouldTypeNothingWithAnEmptySymbolKey_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("idle") << "";
    QTest::newRow("composing") << "n i h a o";
}

// The last symbol page of the Chinese layout leaves most keys empty; they keep their key codes.
void TestPinyinInputMethod::shouldTypeNothingWithAnEmptySymbolKey()
{
    QFETCH(QString, before);

    KeyboardForm *form = InputContext::instance()->inputPanel()->keyboardForm();
    type(before);
    form->functionKey(KeyboardForm::FunctionKey::SymbolToggle)->click();
    while (form->symbolPage() + 1 < form->symbolPageCount())
        form->functionKey(KeyboardForm::FunctionKey::Shift)->click();
    m_edit->clearEvents();
    int empty = 0;
    for (QAbstractButton *key : form->keyButtons()) {
        if (key->text().isEmpty()) {
            key->click();
            ++empty;
        }
    }
    QCOMPARE(empty, 22); // letter keys and the three punctuation keys
    form->setLanguage(InputContext::Chinese); // letters again, for the next test
    QCOMPARE(m_edit->text(), QString());
    QVERIFY(m_edit->keyEvents.isEmpty());
    QCOMPARE(m_edit->preedits(), QStringList());
    type(QStringLiteral("Return"));
    QCOMPARE(m_edit->text(), before.remove(QLatin1Char(' ')));
}

void TestPinyinInputMethod::shouldPassEveryKeyOnInOtherLanguages()
{
    setLanguage(InputContext::English);
    m_edit->clearEvents(); // the language change cleared the pre-edit text
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    method()->keyEvent(Qt::Key(0), QStringLiteral("a"), Qt::NoModifier);
    method()->keyEvent(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
    method()->keyEvent(Qt::Key(0), QStringLiteral("n"), Qt::NoModifier);
    method()->keyEvent(Qt::Key_I, QStringLiteral("i"), Qt::NoModifier);
    method()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    method()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
    QCOMPARE(m_edit->text(), QStringLiteral("ni "));
    QCOMPARE(m_edit->keyEvents.size(), 12); // a press and a release each
    QVERIFY(m_edit->events.isEmpty());
    QCOMPARE(lists.size(), 0);
}

QTEST_MAIN(TestPinyinInputMethod)
#include "tst_pinyininputmethod.moc"
