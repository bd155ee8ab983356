/*
 * Tests the multi-line content window opened on a line edit. Content that starts with "[" shows
 * with a line break before each later "[", while content that starts with any other character
 * stays on one line. Pressing OK writes the content back exactly as it was and then deletes the
 * window. For example, "[01]95[10]AB" shows as "[01]95" and "[10]AB".
 */
#include "mytexteditor.h"
#include "slotconnectionguard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

// The multi-line content window: a field's text opens as lines and comes back from OK as it went in.
class TestMyTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installSlotConnectionGuard(); }

    void shouldGiveBackTheContentItOpenedWith_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("lines");
        QTest::newRow("GS1 groups") << "[01]95[10]AB"
                                    << "[01]95\n[10]AB";
        QTest::newRow("plain text") << "AB C"
                                    << "AB C";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a bracket alone") << "["
                                         << "[";
        QTest::newRow("two brackets in a row") << "[[x"
                                               << "[\n[x";
        QTest::newRow("a bracket at the end") << "[01]95["
                                              << "[01]95\n[";
        QTest::newRow("bracket inside plain text") << "a[[b"
                                                   << "a[[b";
    }
    void shouldGiveBackTheContentItOpenedWith()
    {
        QFETCH(QString, content);
        QFETCH(QString, lines);
        QWidget host;
        auto *field = new QLineEdit(content, &host);
        // The QPointer turns null when the window deletes itself after OK.
        QPointer<MyTextEditor> editor = new MyTextEditor(field, &host);
        QCOMPARE(editor->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText(), lines);
        editor->findChild<QAbstractButton *>(QStringLiteral("okBtn"))->click();
        QCOMPARE(field->text(), content);
        // Deletion is deferred, so the check retries until the window is gone.
        QTRY_VERIFY(editor.isNull());
    }
};

QTEST_MAIN(TestMyTextEditor)
#include "tst_mytexteditor.moc"
