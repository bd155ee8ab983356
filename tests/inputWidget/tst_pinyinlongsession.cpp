#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "pinyindecoderservice.h"
#include "qpinyininputmethod.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>

// A long pinyin session on the real engine: long spellings typed past the limits, chosen a character at a time or
// whole, taken back with Backspace, broken by digits and symbols, and random keys and choices, with the user
// dictionary learning all along. After every key and choice the engine holds at most 39 letters and at most seven
// undecided syllables, and the bar offers something while anything is composed. tools/valgrind-pinyin.sh runs it
// under valgrind with more rounds (TEVRA_PINYIN_ROUNDS, 3 by default).
class TestPinyinLongSession : public QObject
{
    Q_OBJECT

private:
    QPinyinInputMethod *method() const
    {
        return qobject_cast<QPinyinInputMethod *>(InputContext::instance()->currentInputMethod());
    }

    void key(Qt::Key code, const QString &text)
    {
        method()->keyEvent(code, text, Qt::NoModifier);
        ++m_keys;
        checkLimits();
    }
    void letter(QChar c) { key(static_cast<Qt::Key>(c.toUpper().unicode()), QString(c)); }
    void letters(const QString &spelling)
    {
        for (const QChar c : spelling)
            letter(c);
    }
    // What the symbol pages send: a letter key's code with the symbol.
    void symbol(const QString &text) { key(Qt::Key_Q, text); }
    void choose(int index)
    {
        method()->chooseCandidate(index);
        ++m_choices;
        checkLimits();
    }
    // Chooses single characters (the last one of the first block, where there is one) until the bar is empty.
    void chooseCharacters()
    {
        for (int round = 0; round < 40 && !m_offered.isEmpty(); ++round) {
            int single = -1;
            for (int i = 0; i < qMin(20, m_offered.size()); ++i) {
                if (m_offered.at(i).size() == 1)
                    single = i;
            }
            choose(single < 0 ? 0 : single);
        }
        QVERIFY(m_offered.isEmpty());
    }

    void checkLimits()
    {
        PinyinDecoderService *decoder = PinyinDecoderService::instance();
        QVERIFY(decoder);
        QVERIFY(decoder->spellingLength(false) <= 39);
        QVERIFY(decoder->spellingStartPositions().value(0) - decoder->fixedLength() <= 7);
        // While anything is composed, the bar offers something to tap.
        if (!m_edit->events.isEmpty() && !m_edit->events.last().preedit.isEmpty())
            QVERIFY2(!m_offered.isEmpty(), qPrintable(m_edit->events.last().preedit));
    }

    void tour()
    {
        letters(QStringLiteral("zhuangzhuangzhuangzhuangzhuangzhuangzhuangzhuang"));
        chooseCharacters();
        letters(QStringLiteral("nihaonihaonihaonihaonihaonihaonihaonihao"));
        key(Qt::Key_Space, QStringLiteral(" "));
        letters(QStringLiteral("woshizhongguorennihaoma"));
        choose(3);
        letters(QStringLiteral("mayaoshenmedongxi"));
        chooseCharacters();
        letters(QStringLiteral("aaaaaaaaaaaa"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Backspace, QStringLiteral(" "));
        choose(0);
        letters(QStringLiteral("xian'xian'xian'xian'xian'xian'xian'xian'"));
        key(Qt::Key_Return, QStringLiteral(" "));
        letters(QStringLiteral("ni"));
        for (const char *s : { "2", "#", "_", ";" })
            symbol(QString::fromLatin1(s));
        letters(QStringLiteral("hao"));
        key(Qt::Key_Context1, QStringLiteral("\uFF0C"));
        letters(QStringLiteral("zhongguorenmingongheguowansui"));
        chooseCharacters();
        // "fi" after a choice.
        letters(QStringLiteral("nihaof"));
        choose(3);
        letters(QStringLiteral("ia"));
        chooseCharacters();
        // Choices undone by Backspace, a syllable at a time.
        letters(QStringLiteral("zhonghuarenmingongheguo"));
        for (int i = 0; i < 2 && !m_offered.isEmpty(); ++i)
            choose(m_offered.size() - 1);
        for (int i = 0; i < 30; ++i)
            key(Qt::Key_Backspace, QStringLiteral(" "));
    }

    void randomKeys(QRandomGenerator &random, int count)
    {
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzaeiouaeiounghz'");
        for (int i = 0; i < count; ++i) {
            const int roll = random.bounded(100);
            if (roll < 70)
                letter(alphabet.at(random.bounded(alphabet.size())));
            else if (roll < 80 && !m_offered.isEmpty())
                choose(random.bounded(qMin(20, m_offered.size())));
            else if (roll < 90)
                key(Qt::Key_Backspace, QStringLiteral(" "));
            else if (roll < 94)
                key(Qt::Key_Space, QStringLiteral(" "));
            else if (roll < 96)
                key(Qt::Key_Return, QStringLiteral(" "));
            else
                symbol(QString::number(random.bounded(10)));
        }
        method()->reset();
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingLineEdit> m_edit;
    QStringList m_offered;
    int m_keys = 0;
    int m_choices = 0;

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
        InputContext::instance()->inputPanel()->keyboardForm()->setLanguage(InputContext::Chinese);
        connect(method(), &QAbstractInputMethod::showCandidateList, this,
            [this](const QStringList &list) { m_offered = list; });
    }

    void shouldKeepWorkingThroughALongSession();
};

void TestPinyinLongSession::shouldKeepWorkingThroughALongSession()
{
    const int rounds = qEnvironmentVariableIsSet("TEVRA_PINYIN_ROUNDS")
        ? qMax(1, qEnvironmentVariableIntValue("TEVRA_PINYIN_ROUNDS"))
        : 3;
    QRandomGenerator random(42);
    for (int round = 0; round < rounds; ++round) {
        m_edit->clear();
        tour();
        if (QTest::currentTestFailed())
            return;
        randomKeys(random, 300);
        if (QTest::currentTestFailed())
            return;
        // The field took every commit; it still works.
        m_edit->clear();
        letters(QStringLiteral("nihao"));
        const QString first = m_offered.value(0);
        QCOMPARE(first.size(), 2);
        key(Qt::Key_Space, QStringLiteral(" "));
        QCOMPARE(m_edit->text(), first);
    }
    qInfo("%d rounds: %d keys, %d choices", rounds, m_keys, m_choices);
}

QTEST_MAIN(TestPinyinLongSession)
#include "tst_pinyinlongsession.moc"
