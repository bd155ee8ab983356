/*
 * Drives HangulInputMethod through the InputContext singleton into a focused RecordingLineEdit,
 * sending tokens the way the Korean key area does. It checks the field text and cursor, and how
 * many keys the method passed on to the field as key presses. It also checks that no preedit and
 * no candidate list ever appear, and that a field at its maxLength is not rewritten. Password
 * fields get their letters unjoined, and debug traces must carry no field text. initTestCase must
 * build the environment, the resources and the active edit before switching the keyboard to
 * Korean. init then resets the edit for each test.
 */
#include "engineresources.h"
#include "hangulinputmethod.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Filled by recordTrace. It lives at file scope because a QtMessageHandler is a plain function and
// can hold no state of its own.
QStringList traces;

void recordTrace(QtMsgType, const QMessageLogContext &, const QString &message)
{
    traces << message;
}

} // namespace

// The Korean method typing into a focused line edit through the input context: syllables composed in the field
// from the characters before the cursor, Backspace letter by letter, other keys passed on.
class TestHangulInputMethod : public QObject
{
    Q_OBJECT

private:
    // Returns null when the current method is not the Hangul one; initTestCase checks this once.
    HangulInputMethod *method() const
    {
        return qobject_cast<HangulInputMethod *>(InputContext::instance()->currentInputMethod());
    }

    // Space-separated keys as the Korean key area sends them: a letter or symbol with key 0, "Space", "BS" and
    // "Enter" (Return) with their key codes and a space as text.
    void type(const QString &keys)
    {
        // SkipEmptyParts drops empty tokens, so a literal space can never be a token; that is why
        // a space is typed as "Space".
        const QStringList tokens = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            if (token == QLatin1String("Space"))
                method()->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
            else if (token == QLatin1String("BS"))
                method()->keyEvent(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
            else if (token == QLatin1String("Enter"))
                method()->keyEvent(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
            else
                method()->keyEvent(Qt::Key(0), token, Qt::NoModifier);
        }
    }

    // Counts only the KeyPress records among the edit's key events: the keys the method handed to
    // the field instead of composing them.
    int keyPresses() const
    {
        return int(std::count_if(m_edit->keyEvents.cbegin(), m_edit->keyEvents.cend(),
            [](const RecordingLineEdit::KeyRecord &r) { return r.type == QEvent::KeyPress; }));
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingLineEdit> m_edit;

private slots:
    void initTestCase()
    {
        // The environment is set up before the resources and the context. The context exists
        // before the edit is shown, so that focusing the edit reaches it.
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        initInputEngineResources();
        InputContext::instance();
        m_edit = std::make_unique<RecordingLineEdit>();
        m_edit->show();
        m_edit->activateWindow();
        // The edit must be active and be the context's focus object before the language switch, so
        // the Korean method is wired to it.
        QVERIFY(QTest::qWaitForWindowActive(m_edit.get()));
        QCOMPARE(InputContext::instance()->focusObject(), m_edit.get());
        InputContext::instance()->inputPanel()->keyboardForm()->setLanguage(InputContext::Korean);
        QVERIFY(method());
    }
    void init()
    {
        // Undoes the echo mode and length limit that earlier tests may have set.
        m_edit->setEchoMode(QLineEdit::Normal);
        m_edit->setMaxLength(32767);
        m_edit->clear();
        m_edit->clearEvents();
    }

    void shouldComposeInTheField_data();
    void shouldComposeInTheField();
    void shouldNeverRewriteAFullField_data();
    void shouldNeverRewriteAFullField();
    void shouldPassKeysStraightIntoPasswordFields();
    void shouldTraceNoFieldText();
};

void TestHangulInputMethod::shouldComposeInTheField_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("anchor"); // -1: no selection
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("afterCursor");
    QTest::addColumn<int>("keysPassedOn");

    QTest::newRow("letters join into one syllable") << "" << 0 << -1 << "ㄱ ㅏ ㄴ"
                                                    << "간" << 1 << 0;
    QTest::newRow("a vowel takes the final into a new syllable") << "" << 0 << -1 << "ㄱ ㅏ ㄴ ㅏ"
                                                                 << "가나" << 2 << 0;
    QTest::newRow("a double final moves whole") << "" << 0 << -1 << "ㅇ ㅣ ㅆ ㅓ"
                                                << "이써" << 2 << 0;
    QTest::newRow("Backspace gives the final back") << "" << 0 << -1 << "ㄱ ㅏ ㄴ ㅏ BS"
                                                    << "간" << 1 << 0;
    QTest::newRow("Backspace twice") << "" << 0 << -1 << "ㄱ ㅏ ㄴ ㅏ BS BS"
                                     << "가" << 1 << 0;
    QTest::newRow("Backspace three times leaves the letter") << "" << 0 << -1 << "ㄱ ㅏ ㄴ ㅏ BS BS BS"
                                                             << "ㄱ" << 1 << 0;
    // The fourth Backspace finds nothing left to take apart, so the method passes the key on and
    // the field deletes ㄱ. That is the single key counted.
    QTest::newRow("the last letter is deleted by the field") << "" << 0 << -1 << "ㄱ ㅏ ㄴ ㅏ BS BS BS BS"
                                                             << "" << 0 << 1;
    // The syllables were pasted, not typed: Backspace works from the characters before the cursor,
    // so 가나 becomes 간 as if ㄴ had been the final.
    QTest::newRow("Backspace on pasted syllables") << "가나" << 2 << -1 << "BS"
                                                   << "간" << 1 << 0;
    QTest::newRow("letter at the start inserts") << "abc" << 0 << -1 << "ㄱ"
                                                 << "ㄱabc" << 1 << 0;
    QTest::newRow("letter joins the syllable before the cursor") << "가다" << 1 << -1 << "ㄴ"
                                                                 << "간다" << 1 << 0;
    QTest::newRow("letter after a Latin letter stays apart") << "a" << 1 << -1 << "ㅏ"
                                                             << "aㅏ" << 2 << 0;
    QTest::newRow("Backspace after a Latin letter") << "ab" << 2 << -1 << "BS"
                                                    << "a" << 1 << 0;
    // All five keys go on as presses. Return adds nothing to a line edit, so the text grows by
    // four characters and the cursor moves from 1 to 5.
    QTest::newRow("Space, punctuation and Enter reach the field") << "간" << 1 << -1 << "Space , . ' Enter"
                                                                  << "간 ,.'" << 5 << 5;
    // Anchor 4 and cursor 5 select 나. The field deletes the selection itself, as one passed-on
    // key.
    QTest::newRow("Backspace deletes a selection") << "abc가나" << 5 << 4 << "BS"
                                                   << "abc가" << 4 << 1;
    // One key press reaches the field to remove the selection, and ㄱ takes its place.
    QTest::newRow("a letter replaces a selection") << "abc가나" << 5 << 4 << "ㄱ"
                                                   << "abc가ㄱ" << 5 << 1;
    // The emoji is a surrogate pair, so cursor 3 lies after both units. The field handles this
    // Backspace as a key and removes both units.
    QTest::newRow("Backspace after a character beyond 16 bits") << "x\U0001F600" << 3 << -1 << "BS"
                                                                << "x" << 1 << 1;
}

void TestHangulInputMethod::shouldComposeInTheField()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, anchor);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, afterCursor);
    QFETCH(int, keysPassedOn);

    m_edit->setText(before);
    // setSelection from the anchor leaves the cursor at cursor: anchor 4 and cursor 5 select one
    // character, ending at 5.
    if (anchor >= 0)
        m_edit->setSelection(anchor, cursor - anchor);
    else
        m_edit->setCursorPosition(cursor);
    // Cleared again after setText, so only the typed keys are counted.
    m_edit->clearEvents();
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(keys);
    QCOMPARE(m_edit->text(), after);
    QCOMPARE(m_edit->cursorPosition(), afterCursor);
    QCOMPARE(keyPresses(), keysPassedOn);
    // Composing happens in the text itself, never as preedit.
    QVERIFY(!m_edit->sawPreedit());
    QCOMPARE(lists.size(), 0);
}

void TestHangulInputMethod::shouldNeverRewriteAFullField_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    // A vowel after a final consonant makes two syllables of one: with no room the field keeps its syllable.
    QTest::newRow("full: a vowel keeps the final") << 5 << "abcd"
                                                   << "ㄱ ㅏ ㄱ ㅏ"
                                                   << "abcd각";
    // 있 fills the 2-character field, and ㅓ cannot split it into 이써.
    QTest::newRow("full: a double final stays") << 2 << "a"
                                                << "ㅇ ㅣ ㅆ ㅓ"
                                                << "a있";
    QTest::newRow("full: a letter that joins still joins") << 5 << "abcd"
                                                           << "ㄱ ㅏ ㄴ"
                                                           << "abcd간";
    QTest::newRow("room for one more") << 6 << "abcd"
                                       << "ㄱ ㅏ ㄱ ㅏ"
                                       << "abcd가가";
}

void TestHangulInputMethod::shouldNeverRewriteAFullField()
{
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);

    m_edit->setMaxLength(maxLength);
    m_edit->setText(before);
    type(keys);
    QCOMPARE(m_edit->text(), after);
}

void TestHangulInputMethod::shouldPassKeysStraightIntoPasswordFields()
{
    m_edit->setEchoMode(QLineEdit::Password);
    type(QStringLiteral("ㄱ ㅏ ㄴ BS ㅏ"));
    // Each letter goes in as typed, and Backspace removes only ㄴ: ㄱㅏㄴ, then ㄱㅏ, then ㄱㅏㅏ.
    QCOMPARE(m_edit->text(), QStringLiteral("ㄱㅏㅏ"));
    QVERIFY(m_edit->events.isEmpty()); // nothing composed, nothing asked of the field's text
}

void TestHangulInputMethod::shouldTraceNoFieldText()
{
    // Turns on this input category's debug output so the cursor traces are written while typing;
    // the rules are reset afterwards.
    QLoggingCategory::setFilterRules(QStringLiteral("tevra.input.debug=true"));
    traces.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    m_edit->setText(QStringLiteral("SECRET"));
    type(QStringLiteral("ㄱ ㅏ BS Space"));
    // The previous handler is restored before any check, so failure messages are not swallowed
    // into traces.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(m_edit->text(), QStringLiteral("SECRETㄱ "));
    QVERIFY(!traces.isEmpty()); // the cursor traces are there
    for (const QString &trace : qAsConst(traces)) {
        QVERIFY2(!trace.contains(QLatin1String("SECRET")), qPrintable(trace));
        QVERIFY2(!trace.contains(QStringLiteral("\uAC00")), qPrintable(trace));
    }
}

// QTEST_MAIN creates the QApplication the line edit needs.
QTEST_MAIN(TestHangulInputMethod)
#include "tst_hangulinputmethod.moc"
