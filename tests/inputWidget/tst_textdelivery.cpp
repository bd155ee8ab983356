/*
 * Checks how InputContext hands text to its focus object: commits, pre-edit text with its formats
 * and replacement range, key press and release pairs, and queries answered from the field. Each
 * test sets the focus either directly with setFocusObject or by showing and activating a
 * RecordingLineEdit, which records the input-method and key events it gets. Two tests check that
 * commits, pre-edit text and queries are dropped when there is no receiver: first before any focus
 * is set, then after the focused object is deleted with its parent.
 */
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "recordinglineedit.h"
#include "testenvironment.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextCharFormat>

#include <memory>

using Attributes = QList<QInputMethodEvent::Attribute>;
// Registered so that QTest data columns can hold a list of attributes.
Q_DECLARE_METATYPE(Attributes)

// How the input context delivers text to the focused field: commits, pre-edit text, key strokes and queries,
// and what it does without a receiver.
class TestTextDelivery : public QObject
{
    Q_OBJECT

private:
    static InputContext *context() { return InputContext::instance(); }

    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        initInputWidgetResources();
    }

    void shouldDropEverythingWithoutAReceiver();
    void shouldCommitAtTheCursorAndReplaceARange();
    void shouldUnderlineANonEmptyPreeditWithoutACallersFormat_data();
    void shouldUnderlineANonEmptyPreeditWithoutACallersFormat();
    void shouldAnswerQueriesFromTheFocusedField();
    void shouldSendAKeyPressAndReleaseToTheFocusWindow();
    void shouldForgetAFocusObjectThatIsDeleted();
};

void TestTextDelivery::shouldDropEverythingWithoutAReceiver()
{
    // This runs before any window is shown, so sendKeyEvent has no focus window to reach.
    QVERIFY(!QGuiApplication::focusWindow());
    RecordingLineEdit edit; // never focused, never shown
    context()->sendKeyEvent(Qt::Key_A, QStringLiteral("a"));
    QVERIFY(edit.keyEvents.isEmpty());

    // No focus object has been set yet, so the commit and pre-edit calls below have nowhere to go.
    QVERIFY(!context()->focusObject());
    context()->commit(QStringLiteral("x"));
    context()->sendPreeditText(QStringLiteral("ni"));
    QVERIFY(edit.events.isEmpty());
    // A query without a receiver returns an invalid QVariant, not an empty string.
    QVERIFY(!context()->inputMethodQuery(Qt::ImSurroundingText).isValid());
}

void TestTextDelivery::shouldCommitAtTheCursorAndReplaceARange()
{
    RecordingLineEdit edit;
    edit.setText(QStringLiteral("hello"));
    context()->setFocusObject(&edit);
    QCOMPARE(context()->focusObject(), &edit);

    // The pre-edit is sent first so that the commit has a composition to end.
    context()->sendPreeditText(QStringLiteral("ni"));
    context()->commit(QStringLiteral("X"));
    QCOMPARE(edit.text(), QStringLiteral("helloX"));
    QCOMPARE(edit.events.last().preedit, QString()); // the commit also ends the pre-edit
    // Invokable with its defaults, as the input methods may call it.
    QVERIFY(QMetaObject::invokeMethod(context(), "commit", Q_ARG(QString, QStringLiteral("Y"))));
    QCOMPARE(edit.text(), QStringLiteral("helloXY"));
    // Start -2 with length 2 replaces the two characters before the cursor: "helloXY" loses "XY"
    // and gains "Z", giving "helloZ".
    context()->commit(QStringLiteral("Z"), -2, 2);
    QCOMPARE(edit.text(), QStringLiteral("helloZ"));
    QCOMPARE(edit.commits(), (QStringList { "X", "Y", "Z" }));
    QCOMPARE(edit.events.last().replacementStart, -2);
    QCOMPARE(edit.events.last().replacementLength, 2);
}

void TestTextDelivery::shouldUnderlineANonEmptyPreeditWithoutACallersFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Attributes>("given");
    QTest::addColumn<int>("formats"); // TextFormat attributes the field receives
    QTest::addColumn<bool>("underlined"); // one of them is the context's whole-text underline

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // This is the caller's own bold format over the first character.
    const QInputMethodEvent::Attribute callers(QInputMethodEvent::TextFormat, 0, 1, bold);
    const QInputMethodEvent::Attribute cursor(QInputMethodEvent::Cursor, 1, 1, QVariant());
    // Without attributes from the caller, the context adds one TextFormat with a single underline
    // from 0 to 6, the whole length of "NI'HAO".
    QTest::newRow("plain text") << "NI'HAO" << Attributes() << 1 << true;
    // Empty text gets no added format at all.
    QTest::newRow("empty text") << "" << Attributes() << 0 << false;
    // A TextFormat from the caller stops the context from adding its underline, so the one format
    // counted is the bold one.
    QTest::newRow("caller's format") << "ni" << Attributes { callers } << 1 << false;
    // A Cursor attribute is not a format, so the underline is still added and is the only
    // TextFormat.
    QTest::newRow("other attribute only") << "ni" << Attributes { cursor } << 1 << true;
}

void TestTextDelivery::shouldUnderlineANonEmptyPreeditWithoutACallersFormat()
{
    QFETCH(QString, text);
    QFETCH(Attributes, given);
    QFETCH(int, formats);
    QFETCH(bool, underlined);

    RecordingLineEdit edit;
    context()->setFocusObject(&edit);
    context()->sendPreeditText(text, given);
    QCOMPARE(edit.events.size(), 1);
    const RecordingLineEdit::Event &event = edit.events.first();
    QCOMPARE(event.preedit, text);
    QCOMPARE(event.commit, QString());
    int found = 0;
    bool wholeUnderline = false;
    for (const QInputMethodEvent::Attribute &a : event.attributes) {
        if (a.type != QInputMethodEvent::TextFormat)
            continue;
        ++found;
        const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
        // An underline counts only when it starts at 0 and spans the whole text.
        wholeUnderline = wholeUnderline
            || (a.start == 0 && a.length == text.length()
                && format.underlineStyle() == QTextCharFormat::SingleUnderline);
    }
    QCOMPARE(found, formats);
    QCOMPARE(wholeUnderline, underlined);
    // Every attribute from the caller passes through unchanged, plus exactly one more when the
    // context underlines.
    QCOMPARE(event.attributes.size(), given.size() + (underlined ? 1 : 0));

    // A replacement range goes along with the pre-edit.
    edit.clearEvents();
    // The same text is sent again, this time replacing one character before the cursor.
    context()->sendPreeditText(text, given, -1, 1);
    QCOMPARE(edit.events.first().replacementStart, -1);
    QCOMPARE(edit.events.first().replacementLength, 1);
}

void TestTextDelivery::shouldAnswerQueriesFromTheFocusedField()
{
    RecordingLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    edit.setCursorPosition(2);
    context()->setFocusObject(&edit);
    QCOMPARE(context()->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("abc"));
    QCOMPARE(context()->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

void TestTextDelivery::shouldSendAKeyPressAndReleaseToTheFocusWindow()
{
    RecordingLineEdit edit;
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    // The field holds keyboard focus, so the key events reach it through the focus window.
    QVERIFY(edit.hasFocus());

    context()->sendKeyEvent(Qt::Key_A, QStringLiteral("a"));
    context()->sendKeyEvent(Qt::Key_B, QStringLiteral("b"));
    // Backspace deletes the "b", leaving "a". Three keys, each sent as a press and a release, make
    // six recorded events.
    context()->sendKeyEvent(Qt::Key_Backspace, QStringLiteral(" "));
    QCOMPARE(edit.text(), QStringLiteral("a"));
    QCOMPARE(edit.keyEvents.size(), 6);
    QCOMPARE(edit.keyEvents.at(0).type, QEvent::KeyPress);
    QCOMPARE(edit.keyEvents.at(0).key, int(Qt::Key_A));
    QCOMPARE(edit.keyEvents.at(0).text, QStringLiteral("a"));
    QCOMPARE(edit.keyEvents.at(1).type, QEvent::KeyRelease);
    QCOMPARE(edit.keyEvents.at(1).key, int(Qt::Key_A));
}

void TestTextDelivery::shouldForgetAFocusObjectThatIsDeleted()
{
    auto *page = new QWidget;
    auto *edit = new RecordingLineEdit(page);
    edit->setText(QStringLiteral("kept"));
    context()->setFocusObject(edit);
    QCOMPARE(context()->focusObject(), edit);
    // Deleting the parent also deletes the line edit, which is the context's current focus object.
    delete page; // a page that deletes itself while it holds the keyboard

    // The context drops its pointer when the object is destroyed, so the calls below have no
    // receiver.
    QVERIFY(!context()->focusObject());
    context()->commit(QStringLiteral("x"));
    context()->sendPreeditText(QStringLiteral("ni"));
    QVERIFY(!context()->inputMethodQuery(Qt::ImSurroundingText).isValid());
}

QTEST_MAIN(TestTextDelivery)
#include "tst_textdelivery.moc"
