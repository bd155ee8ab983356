/*
 * Drives the Zhuyin input method through InputContext into one shared, focused RecordingLineEdit.
 * It checks the pre-edit text, the field text, the recorded commits and the last list sent with
 * showCandidateList. Expected lists come from ZhuyinDictionary and PhraseDictionary read from the
 * same resource files, so the checks follow the data rather than fixed strings. initTestCase shows
 * the field and switches the keyboard to Zhuyin once; init empties the method and the field before
 * each test. The type helper turns a space-separated key string into keyEvent calls.
 */
#include "engineresources.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "phrasedictionary.h"
#include "recordinglineedit.h"
#include "testenvironment.h"
#include "zhuyindictionary.h"
#include "zhuyininputmethod.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The Zhuyin method on the built-in dictionaries, typing into a focused line edit through the input context:
// the input as pre-edit text, the syllable's characters and the followers in the candidate bar, commits, and
// keys passed on.
class TestZhuyinInputMethod : public QObject
{
    Q_OBJECT

private:
    // The method is looked up again on each call. qobject_cast yields null when the current method
    // is not Zhuyin, which initTestCase checks once.
    ZhuyinInputMethod *method() const
    {
        return qobject_cast<ZhuyinInputMethod *>(InputContext::instance()->currentInputMethod());
    }

    // Space-separated keys as the Zhuyin key area sends them: a letter, tone mark or symbol with key 0, "Space",
    // "BS" and "Enter" (Return) with their key codes.
    void type(const QString &keys)
    {
        // SkipEmptyParts makes each token exactly one key, so extra spaces in the data add no
        // keys.
        const QStringList tokens = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            // Any other token, digits such as "1" included, goes as text with key 0.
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

    // What the bar should show: "" nothing, "+c" the followers of c, otherwise the characters of that input.
    QStringList expectedOffer(const QString &offered) const
    {
        // An empty expectation means the last emitted list must be empty, or that no list was
        // emitted at all.
        if (offered.isEmpty())
            return {};
        // "+" marks a committed character, so the expected list is its followers from the phrase
        // dictionary, found under the text after the "+".
        if (offered.startsWith(QLatin1Char('+')))
            return m_phrases.lookupWords(offered.mid(1));
        // The characters for a syllable, in dictionary order, so the first one is what Space or
        // Enter commits.
        return m_zhuyin.lookupWords(offered);
    }

    // The pre-edit text the field shows: that of the last input-method event (a commit clears it).
    QString shownPreedit() const { return m_edit->events.isEmpty() ? QString() : m_edit->events.last().preedit; }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingLineEdit> m_edit;
    // These are separate copies of the built-in dictionaries, used only to work out expected
    // lists.
    ZhuyinDictionary m_zhuyin;
    PhraseDictionary m_phrases;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
        initInputEngineResources();
        // The reads depend on initInputEngineResources having registered the dict resources.
        QVERIFY(m_zhuyin.readFromFile(QStringLiteral(":/dict/dict_zhuyin.dat"), false));
        QVERIFY(m_phrases.readFromFile(QStringLiteral(":/dict/dict_phrases.dat"), false));
        // The context exists before the field is activated, and the check below shows it took the
        // field as its focus object.
        InputContext::instance();
        m_edit = std::make_unique<RecordingLineEdit>();
        m_edit->show();
        m_edit->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_edit.get()));
        QCOMPARE(InputContext::instance()->focusObject(), m_edit.get());
        InputContext::instance()->inputPanel()->keyboardForm()->setLanguage(InputContext::Zhuyin);
        QVERIFY(method());
    }
    void init()
    {
        // The method is reset before clearing, and clearEvents comes last, so events caused by
        // dropping a composition left from the previous row are not recorded.
        method()->reset();
        // The password test changes the echo mode, so it is set back here for the next test.
        m_edit->setEchoMode(QLineEdit::Normal);
        m_edit->clear();
        m_edit->clearEvents();
    }

    void shouldComposeCommitAndPassKeysOn_data();
    void shouldComposeCommitAndPassKeysOn();
    void shouldOfferTheFollowersOfEachTappedCharacter();
    void shouldClearThePreeditWhenDroppingTheInput_data();
    void shouldClearThePreeditWhenDroppingTheInput();
    void shouldPassKeysStraightIntoPasswordFields_data();
    void shouldPassKeysStraightIntoPasswordFields();
};

void TestZhuyinInputMethod::shouldComposeCommitAndPassKeysOn_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("preedit"); // shown at the end
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("offered"); // see expectedOffer

    // ma is the first candidate of ㄇㄚˇ, so Space, Enter and a digit commit it in the rows below.
    const QString ma = QStringLiteral("\u99AC"); // 馬, first of ㄇㄚˇ
    QTest::newRow("syllable and tone") << "ㄇ ㄚ ˇ"
                                       << "ㄇㄚˇ"
                                       << "" << QStringList() << "ㄇㄚˇ";
    // Space commits ma, the pre-edit empties, and the bar switches to the phrase followers of ma.
    QTest::newRow("Space commits the first and offers its followers") << "ㄇ ㄚ ˇ Space"
                                                                      << "" << ma << QStringList { ma } << "+" + ma;
    // The input is kept in initial, medial, final, tone order whatever the typing order, so ㄚ then
    // ㄇ shows ㄇㄚ.
    QTest::newRow("initial put in front of the final") << "ㄚ ㄇ"
                                                       << "ㄇㄚ"
                                                       << "" << QStringList() << "ㄇㄚ";
    // A second initial replaces the first instead of being added.
    QTest::newRow("initial replaced") << "ㄇ ㄚ ㄈ"
                                      << "ㄈㄚ"
                                      << "" << QStringList() << "ㄈㄚ";
    QTest::newRow("medial replaced") << "ㄧ ㄚ ㄨ"
                                     << "ㄨㄚ"
                                     << "" << QStringList() << "ㄨㄚ";
    // A final typed after the tone is put before it: ㄇ ˇ ㄚ shows ㄇㄚˇ.
    QTest::newRow("final goes before the tone") << "ㄇ ˇ ㄚ"
                                                << "ㄇㄚˇ"
                                                << "" << QStringList() << "ㄇㄚˇ";
    QTest::newRow("second tone mark replaces the first") << "ㄇ ㄚ ˇ ˋ"
                                                         << "ㄇㄚˋ"
                                                         << "" << QStringList() << "ㄇㄚˋ";
    // With no input, a tone mark has nothing to attach to and is typed into the field as text.
    QTest::newRow("tone mark with empty input typed into the field") << "ˇ"
                                                                     << ""
                                                                     << "ˇ" << QStringList() << "";
    QTest::newRow("Backspace takes off the last letter") << "ㄇ ㄚ ˇ BS"
                                                         << "ㄇㄚ"
                                                         << "" << QStringList() << "ㄇㄚ";
    QTest::newRow("Backspace of the last letter ends the composition") << "ㄇ BS"
                                                                       << ""
                                                                       << "" << QStringList() << "";
    // The first Backspace after a commit clears the followers and leaves ma in the field.
    QTest::newRow("Backspace with followers clears the bar only") << "ㄇ ㄚ ˇ Space BS"
                                                                  << "" << ma << QStringList { ma } << "";
    // The second Backspace deletes ma from the field, while commits still records that it was
    // committed.
    QTest::newRow("second Backspace reaches the field") << "ㄇ ㄚ ˇ Space BS BS"
                                                        << ""
                                                        << "" << QStringList { ma } << "";
    // The follower list is not sent again, so the last list spied is still the followers of ma.
    QTest::newRow("Space after a commit types a space, followers stay")
        << "ㄇ ㄚ ˇ Space Space"
        << "" << ma + " " << QStringList { ma } << "+" + ma;
    QTest::newRow("letter after a commit composes again") << "ㄇ ㄚ ˇ Space ㄕ ˋ"
                                                          << "ㄕˋ" << ma << QStringList { ma } << "ㄕˋ";
    QTest::newRow("tone mark after a commit is typed, followers go") << "ㄇ ㄚ ˇ Space ˇ"
                                                                     << "" << ma + "ˇ" << QStringList { ma } << "";
    QTest::newRow("Enter commits the active candidate") << "ㄇ ㄚ ˇ Enter"
                                                        << "" << ma << QStringList { ma } << "";
    // ㄧㄟ has no entry in the dictionary, so there is nothing to commit and the input is dropped.
    QTest::newRow("Enter without candidates drops the input") << "ㄧ ㄟ Enter"
                                                              << ""
                                                              << "" << QStringList() << "";
    // Space keeps the input here, because there is no candidate for it to commit.
    QTest::newRow("Space without candidates does nothing") << "ㄧ ㄟ Space"
                                                           << "ㄧㄟ"
                                                           << "" << QStringList() << "";
    // The digit is typed into the field first and the active candidate is committed after it,
    // giving "1" followed by ma.
    QTest::newRow("digit lands before the active candidate") << "ㄇ ㄚ ˇ 1"
                                                             << ""
                                                             << "1" + ma << QStringList { ma } << "";
    // With no candidates, the input is dropped and only the digit is typed.
    QTest::newRow("digit without candidates drops the input") << "ㄧ ㄟ 1"
                                                              << ""
                                                              << "1" << QStringList() << "";
}

void TestZhuyinInputMethod::shouldComposeCommitAndPassKeysOn()
{
    QFETCH(QString, keys);
    QFETCH(QString, preedit);
    QFETCH(QString, text);
    QFETCH(QStringList, commits);
    QFETCH(QString, offered);

    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(keys);
    QCOMPARE(shownPreedit(), preedit);
    QCOMPARE(m_edit->text(), text);
    QCOMPARE(m_edit->commits(), commits);
    const QStringList expected = expectedOffer(offered);
    // The expected list is compared with the payload of the last showCandidateList signal, or with
    // an empty list if none was sent.
    QCOMPARE(lists.isEmpty() ? QStringList() : lists.last().at(0).toStringList(), expected);
    if (!offered.isEmpty())
        QVERIFY(!expected.isEmpty()); // the data holds what the row relies on
}

void TestZhuyinInputMethod::shouldOfferTheFollowersOfEachTappedCharacter()
{
    const QString zhong = QStringLiteral("\u4E2D"); // 中
    const QString guo = QStringLiteral("\u570B"); // 國
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    // 中 is expected first among the characters of ㄓㄨㄥ.
    type(QStringLiteral("ㄓ ㄨ ㄥ"));
    QCOMPARE(lists.last().at(0).toStringList().value(0), zhong);

    // A tap on a candidate while composing commits it.
    method()->chooseCandidate(0);
    // Choosing index 0 while composing commits 中 and sends its followers as the new list.
    QCOMPARE(m_edit->text(), zhong);
    const QStringList followers = lists.last().at(0).toStringList();
    QVERIFY(followers.contains(guo));

    // A follower is committed by a tap only, and then offers its own followers.
    method()->chooseCandidate(int(followers.indexOf(guo)));
    // The index of 國 is found in the list, so the test follows the dictionary order rather than a
    // fixed position.
    QCOMPARE(m_edit->text(), zhong + guo);
    QCOMPARE(lists.last().at(0).toStringList(), m_phrases.lookupWords(guo));
    QVERIFY(!lists.last().at(0).toStringList().isEmpty());

    // An index outside the list does nothing.
    const int emitted = lists.size();
    method()->chooseCandidate(-1);
    method()->chooseCandidate(int(lists.last().at(0).toStringList().size()));
    QCOMPARE(lists.size(), emitted);
    QCOMPARE(m_edit->commits(), (QStringList { zhong, guo }));
}

void TestZhuyinInputMethod::shouldClearThePreeditWhenDroppingTheInput_data()
{
    QTest::addColumn<QString>("drop");
    QTest::newRow("reset") << "reset";
    QTest::newRow("update") << "update";
    QTest::newRow("hiding the panel") << "hide";
}

void TestZhuyinInputMethod::shouldClearThePreeditWhenDroppingTheInput()
{
    QFETCH(QString, drop);

    // The spy starts before typing, so the list sent when the input is dropped is the last one
    // recorded.
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    type(QStringLiteral("ㄇ ㄚ"));
    QCOMPARE(shownPreedit(), QStringLiteral("ㄇㄚ"));
    // Each row drops the composition a different way; all must end it without committing.
    if (drop == QLatin1String("reset"))
        method()->reset();
    else if (drop == QLatin1String("update"))
        method()->update();
    else
        InputContext::instance()->hideInputPanel();
    QCOMPARE(shownPreedit(), QString());
    QVERIFY(m_edit->commits().isEmpty());
    // Dropping the input also sends an empty candidate list.
    QCOMPARE(lists.last().at(0).toStringList(), QStringList());

    // Nothing is left: Space reaches the field.
    type(QStringLiteral("Space"));
    // With no composition left, Space is passed on and types a space.
    QCOMPARE(m_edit->text(), QStringLiteral(" "));
}

void TestZhuyinInputMethod::shouldPassKeysStraightIntoPasswordFields_data()
{
    QTest::addColumn<int>("echoMode");
    QTest::newRow("Password") << int(QLineEdit::Password);
    QTest::newRow("NoEcho") << int(QLineEdit::NoEcho);
    QTest::newRow("PasswordEchoOnEdit") << int(QLineEdit::PasswordEchoOnEdit);
}

void TestZhuyinInputMethod::shouldPassKeysStraightIntoPasswordFields()
{
    QFETCH(int, echoMode);

    // A composition left from a plain field goes with the first key.
    type(QStringLiteral("ㄇ ㄚ"));
    // The spy starts after the plain-field typing, so only lists sent in password mode are
    // checked.
    QSignalSpy lists(method(), &QAbstractInputMethod::showCandidateList);
    m_edit->setEchoMode(static_cast<QLineEdit::EchoMode>(echoMode));
    // Events from the plain-field pre-edit are cleared, so the empty check below covers only keys
    // typed in password mode.
    m_edit->clearEvents();

    type(QStringLiteral("ㄇ ㄚ ˇ Space"));
    method()->chooseCandidate(0);
    method()->reset();
    // Each key lands as its own text: ㄇ, ㄚ, ˇ and a space. chooseCandidate and reset add nothing.
    QCOMPARE(m_edit->text(), QStringLiteral("ㄇㄚˇ "));
    QVERIFY(m_edit->events.isEmpty()); // no pre-edit text, no commit
    // Lists are still sent in password mode, but every one of them is empty.
    QVERIFY(!lists.isEmpty());
    for (const QList<QVariant> &list : qAsConst(lists))
        QVERIFY(list.at(0).toStringList().isEmpty());
}

QTEST_MAIN(TestZhuyinInputMethod)
#include "tst_zhuyininputmethod.moc"
