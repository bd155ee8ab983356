/*
 * Runs the Chinese keyboard with no pinyin engine and checks that typed keys still reach the field
 * as plain text. initTestCase writes a plain file named pinyin into the test environment before
 * anything asks for the engine. The one test then confirms the decoder service stays absent,
 * switches the panel to Chinese, and sends letters, Space, Backspace, a punctuation key, a
 * candidate choice and an update. It expects only direct key text, with no pre-edit text, no
 * commit and no candidate list.
 */
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "pinyindecoderservice.h"
#include "qpinyininputmethod.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Without a pinyin engine (here a plain file "pinyin" stops the dictionary copy) Chinese passes every key on like
// any other language: no engine call, no pre-edit text, no candidates, no crash.
class TestPinyinNoDecoder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        m_env->writeFile(QStringLiteral("pinyin"), "a file where the folder should be");
    }

    void shouldPassChineseKeysOnWithoutAnEngine();
};

void TestPinyinNoDecoder::shouldPassChineseKeysOnWithoutAnEngine()
{
    // instance() returning null is what tells the method to pass keys on.
    QVERIFY(!PinyinDecoderService::instance());
    QVERIFY(!PinyinDecoderService::instance()); // tried again, failing again

    InputContext *context = InputContext::instance();
    RecordingLineEdit edit;
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    QTest::mouseClick(&edit, Qt::LeftButton);
    QVERIFY(context->isInputPanelVisible());
    context->inputPanel()->keyboardForm()->setLanguage(InputContext::Chinese);
    auto *method = qobject_cast<QPinyinInputMethod *>(context->currentInputMethod());
    QVERIFY(method);
    edit.clearEvents();
    QSignalSpy lists(method, &QAbstractInputMethod::showCandidateList);

    // Latin letter key codes equal their upper-case character codes, so "n" becomes Qt::Key_N
    // while the key text stays lower case.
    for (const char *letter : { "n", "i", "h", "a", "o" })
        method->keyEvent(static_cast<Qt::Key>(QChar::fromLatin1(letter[0]).toUpper().unicode()),
            QString::fromLatin1(letter), Qt::NoModifier);
    method->keyEvent(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
    // Backspace removes the space typed just before it, so the field holds "nihao" again before
    // the comma arrives.
    method->keyEvent(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
    method->keyEvent(Qt::Key_Context1, QStringLiteral("\uFF0C"), Qt::NoModifier);
    // With no candidate list, neither chooseCandidate(0) nor update() may add text.
    method->chooseCandidate(0);
    method->update();
    context->hideInputPanel();

    // The trace is n,i,h,a,o giving "nihao", Space giving "nihao ", Backspace giving "nihao", then
    // the full-width comma.
    QCOMPARE(edit.text(), QStringLiteral("nihao\uFF0C"));
    QVERIFY(!edit.sawPreedit());
    QVERIFY(edit.commits().isEmpty());
    QCOMPARE(lists.size(), 0);
}

QTEST_MAIN(TestPinyinNoDecoder)
#include "tst_pinyinnodecoder.moc"
