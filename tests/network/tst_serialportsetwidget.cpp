/*
 * Exercises the serial port settings page through child widgets found by object name: the baud
 * rate list and its default, the debug checkbox that shows and hides the send and receive area,
 * and how received bytes are appended in hex or text mode. initTestCase loads application
 * resources and installs the slot connection guard once. Each test then gets a fresh
 * TestEnvironment from init, which cleanup destroys.
 */
#include "serialportsetwidget.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestSerialportSetWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void shouldOpenAt9600WithTheDebugAreaHidden();
    void shouldShowAndHideTheDebugAreaTogether();
    void shouldAppendReceivedBytesAsPlainText_data();
    void shouldAppendReceivedBytesAsPlainText();

private:
    // Looks up the six debug-area widgets by object name. A name with no match gives a null entry,
    // which the first test reports as "missing" instead of dereferencing it.
    static QList<QWidget *> debugWidgets(QWidget *page);

    std::unique_ptr<TestEnvironment> m_env;
};

void TestSerialportSetWidget::initTestCase()
{
    initApplicationResources();
    installSlotConnectionGuard();
}

QList<QWidget *> TestSerialportSetWidget::debugWidgets(QWidget *page)
{
    QList<QWidget *> widgets;
    for (const char *name :
        { "sendWidget", "sendLineEdit", "sendBtn", "receiveWidget", "clearBrowserBtn", "receiveTextBrowser" })
        widgets << page->findChild<QWidget *>(QLatin1String(name));
    return widgets;
}

void TestSerialportSetWidget::shouldOpenAt9600WithTheDebugAreaHidden()
{
    SerialportSetWidget page(nullptr);
    auto *box = page.findChild<QComboBox *>(QStringLiteral("comboBox"));

    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // The comparison is element by element, so all seven rates must appear in exactly this order,
    // from 9600 upward.
    QCOMPARE(items, QStringList({ "9600", "19200", "38400", "57600", "115200", "230400", "384000" }));
    QCOMPARE(box->currentText(), QStringLiteral("9600"));
    auto *check = page.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    QCOMPARE(check->checkState(), Qt::Unchecked);
    QVERIFY(!check->isTristate());
    for (QWidget *w : debugWidgets(&page))
        QVERIFY2(w && w->isHidden(), w ? qPrintable(w->objectName()) : "missing");
    QVERIFY(page.findChild<QToolButton *>(QStringLiteral("toolButton_2"))->isChecked());
    QVERIFY(page.findChild<QToolButton *>(QStringLiteral("toolButton_5"))->isChecked());

    // Picking index 4 (115200 in the list above) and pressing send must still leave the QSettings
    // store without a single key.
    box->setCurrentIndex(4);
    page.findChild<QToolButton *>(QStringLiteral("sendBtn"))->click();
    QVERIFY(QSettings().allKeys().isEmpty());
}

void TestSerialportSetWidget::shouldShowAndHideTheDebugAreaTogether()
{
    SerialportSetWidget page(nullptr);
    auto *check = page.findChild<QCheckBox *>(QStringLiteral("checkBox"));

    // One click must show all six widgets and a second click must hide them all, so the checkbox
    // drives the area as one unit.
    check->click();
    for (QWidget *w : debugWidgets(&page))
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    check->click();
    for (QWidget *w : debugWidgets(&page))
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
}

void TestSerialportSetWidget::shouldAppendReceivedBytesAsPlainText_data()
{
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("shown");

    // Each row gives the mode button to press, the bytes fed in and the text expected per append.
    // In text mode the 7-byte input stops at its embedded NUL and shows only "ok", markup is shown
    // literally rather than rendered, and six UTF-8 bytes decode to two characters.
    QTest::newRow("hex") << "toolButton_5" << QByteArray::fromHex("00ff10") << "00ff10";
    QTest::newRow("text up to NUL") << "toolButton_6" << QByteArray("ok\0rest", 7) << "ok";
    QTest::newRow("markup stays text") << "toolButton_6" << QByteArray("<b>bold</b> &amp;") << "<b>bold</b> &amp;";
    QTest::newRow("utf-8") << "toolButton_6" << QByteArray("\xe6\x89\x93\xe5\x8d\xb0") << QString::fromUtf8("打印");
}

void TestSerialportSetWidget::shouldAppendReceivedBytesAsPlainText()
{
    QFETCH(QString, modeButton);
    QFETCH(QByteArray, data);
    QFETCH(QString, shown);
    SerialportSetWidget page(nullptr);
    auto *view = page.findChild<QTextBrowser *>(QStringLiteral("receiveTextBrowser"));
    page.findChild<QToolButton *>(modeButton)->click();

    // Appending twice checks that each chunk lands on its own line: the view must read shown, one
    // newline, then shown.
    page.appendReceiveData(data);
    page.appendReceiveData(data);

    QCOMPARE(view->toPlainText(), shown + QLatin1Char('\n') + shown);

    // The clear button must leave the document fully empty, not merely blank.
    page.findChild<QToolButton *>(QStringLiteral("clearBrowserBtn"))->click();
    QVERIFY(view->document()->isEmpty());
}

QTEST_MAIN(TestSerialportSetWidget)
#include "tst_serialportsetwidget.moc"
