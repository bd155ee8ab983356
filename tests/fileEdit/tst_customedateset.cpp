/*
 * Tests the CustomeDateSet page, which edits the global time offset (isTimeOffset,
 * timeOffsetValue) and the custom week and month name tables. The page writes those globals
 * directly, so cleanup restores the English names and an off, zero offset before dropping the
 * TestEnvironment. Offset edits apply as soon as a widget changes, while names typed into the line
 * edits reach the tables only through storeDateNames; the tests check that neither path writes
 * QSettings.
 */
#include "customdate.h"
#include "customedateset.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <memory>

class TestCustomeDateSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // Restores the default names so edits made by storeDateNames do not reach the next test.
        customWeekNames = QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
        customMonthNames
            = QStringList { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        isTimeOffset = false;
        timeOffsetValue = 0;
        m_env.reset();
    }

    // The page shows the offset that applies: hours outside 0..23 are clamped, and the clamped hours apply.
    void shouldShowTheStoredOffset_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("hours");
        QTest::newRow("on, 3 hours") << true << 3 << 3;
        QTest::newRow("off, 3 hours") << false << 3 << 3;
        QTest::newRow("on, 0 hours") << true << 0 << 0;
        // Stored hours are clamped to the box range 0..23: 30 shows 23 and -2 shows 0, and the
        // clamped value is written back to timeOffsetValue.
        QTest::newRow("30 hours") << true << 30 << 23;
        QTest::newRow("-2 hours") << true << -2 << 0;
    }
    void shouldShowTheStoredOffset()
    {
        QFETCH(bool, on);
        QFETCH(int, stored);
        QFETCH(int, hours);
        isTimeOffset = on;
        timeOffsetValue = stored;
        QWidget window;
        auto *page = new CustomeDateSet(&window);
        window.show();
        auto *check = page->findChild<QCheckBox *>(QStringLiteral("timeOffsetCheckbox"));
        auto *spin = page->findChild<QSpinBox *>(QStringLiteral("timeOffsetSpinbox"));
        QCOMPARE(check->checkState(), on ? Qt::Checked : Qt::Unchecked);
        QVERIFY(!check->isTristate());
        // The spin box is visible only while the offset is on.
        QCOMPARE(spin->isVisible(), on);
        QCOMPARE(spin->value(), hours);
        QCOMPARE(timeOffsetValue, hours);
        QCOMPARE(isTimeOffset, on);
    }

    void shouldChangeTheOffsetAtOnce()
    {
        isTimeOffset = true;
        timeOffsetValue = 3;
        QWidget window;
        auto *page = new CustomeDateSet(&window);
        window.show();
        auto *check = page->findChild<QCheckBox *>(QStringLiteral("timeOffsetCheckbox"));
        auto *spin = page->findChild<QSpinBox *>(QStringLiteral("timeOffsetSpinbox"));
        // A spin box edit reaches timeOffsetValue without any store call.
        spin->setValue(5);
        QCOMPARE(timeOffsetValue, 5);
        // Unchecking turns the offset off and hides the box; checking again restores both.
        check->click();
        QVERIFY(!isTimeOffset);
        QVERIFY(!spin->isVisible());
        check->click();
        QVERIFY(isTimeOffset);
        QVERIFY(spin->isVisible());
        QCOMPARE(spin->maximum(), 23);
        // None of these edits writes QSettings.
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void shouldCopyNamesIntoTheTablesOnlyWhenStored()
    {
        // Index 1 is the week1 edit and 12 the month12 edit; unset names such as month 5 keep
        // their defaults.
        setCustomWeekName(1, QStringLiteral("Mo"));
        setCustomMonthName(12, QStringLiteral("Dez"));
        QWidget window;
        auto *page = new CustomeDateSet(&window);
        window.show();
        auto *monday = page->findChild<QLineEdit *>(QStringLiteral("week1lineEdit"));
        auto *sunday = page->findChild<QLineEdit *>(QStringLiteral("week7lineEdit"));
        auto *may = page->findChild<QLineEdit *>(QStringLiteral("month5lineEdit"));
        auto *december = page->findChild<QLineEdit *>(QStringLiteral("month12lineEdit"));
        QCOMPARE(monday->text(), QStringLiteral("Mo"));
        QCOMPARE(may->text(), QStringLiteral("May"));
        QCOMPARE(december->text(), QStringLiteral("Dez"));

        // Until storeDateNames runs, edited text stays in the line edits only, as the next check
        // shows.
        monday->setText(QStringLiteral("月曜日です"));
        sunday->clear();
        // Typing "Sonntag" leaves "Sonnt", five characters, in the table, while the five-character
        // name above fits whole.
        QTest::keyClicks(sunday, QStringLiteral("Sonntag"));
        may->clear();
        QCOMPARE(getCustomWeekName(1), QStringLiteral("Mo"));
        page->storeDateNames();
        QCOMPARE(getCustomWeekName(1), QStringLiteral("月曜日です"));
        QCOMPARE(getCustomWeekName(7), QStringLiteral("Sonnt"));
        // A cleared edit stores an empty name, not the default.
        QCOMPARE(getCustomMonthName(5), QString());
        QCOMPARE(getCustomMonthName(12), QStringLiteral("Dez"));
        QVERIFY(QSettings().allKeys().isEmpty());
    }
};

QTEST_MAIN(TestCustomeDateSet)
#include "tst_customedateset.moc"
