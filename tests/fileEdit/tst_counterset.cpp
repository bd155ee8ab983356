/*
 * Drives the CounterSet page through its widgets, found by object name, against counters placed in
 * the process-wide counterList and the global systemCounter. Each test gets a fresh
 * TestEnvironment and a 1024x600 parent window in init. It adds counters with addCounter before
 * calling openPage, so the page is built with them already in the list. Values vectors carry six
 * counter fields in one fixed order, shared by valuesOf, setValues, shownValues and BoxNames.
 * cleanup undoes every global change (list entries, system counter, current label path, open
 * messages) before dropping the environment, so no test sees another's state.
 */
#include "accesslevel.h"
#include "counter.h"
#include "counterset.h"
#include "curprintfile.h"
#include "devicepaths.h"
#include "messageprobe.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>
#include <vector>

using Values = QVector<int>; // start, end, step, repeat, repeated, current
// Registers Values with the meta-type system so QTest::addColumn and QFETCH can carry it in
// data-driven rows.
Q_DECLARE_METATYPE(Values)

namespace {

// Object names of the six spin boxes in the same order as the Values fields; shownValues and the
// disabled-box check walk this array, so reordering it changes what each index of a Values row
// means.
const char *const BoxNames[] = { "startValueSpinBox", "endValueSpinBox", "stepValueSpinBox", "repeatValueSpinBox",
    "repeatedValueSpinBox", "curValueSpinBox" };

// Reads the fields in Values order, e.g. start 10, end 500, step 2, repeat 3, repeated 1, current
// 42 gives {10, 500, 2, 3, 1, 42}.
Values valuesOf(const Counter &counter)
{
    return { counter.StartValue, counter.EndValue, counter.StepValue, counter.RepeateMaxValue, counter.RepeatCurValue,
        counter.CurValue };
}

// Writes indexes 0 to 5 in the same order valuesOf reads them, so valuesOf after setValues returns
// the input; values must hold at least six entries.
void setValues(Counter &counter, const Values &values)
{
    counter.StartValue = values.at(0);
    counter.EndValue = values.at(1);
    counter.StepValue = values.at(2);
    counter.RepeateMaxValue = values.at(3);
    counter.RepeatCurValue = values.at(4);
    counter.CurValue = values.at(5);
}

// Yields null when the page has no QSpinBox of that object name; the callers dereference the
// result directly.
QSpinBox *box(QWidget *page, const char *name)
{
    return page->findChild<QSpinBox *>(QLatin1String(name));
}

// Collects the box values in BoxNames order so they compare directly against a Values row.
Values shownValues(QWidget *page)
{
    Values values;
    for (const char *name : BoxNames)
        values << box(page, name)->value();
    return values;
}

} // namespace

class TestCounterSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    // Owns every Counter a test adds; counterList holds only raw pointers to them, so cleanup
    // removes those pointers before clearing this vector.
    std::vector<std::unique_ptr<Counter>> m_counters;
    // Parent of each opened page; resetting it in cleanup deletes the page as well.
    std::unique_ptr<QWidget> m_window;

    // A counter in the process-wide list, removed again after the test.
    Counter &addCounter(int id, const Values &values = { 0, 99999999, 1, 1, 0, 0 })
    {
        m_counters.push_back(std::make_unique<Counter>());
        Counter &counter = *m_counters.back();
        // The id is narrowed to qint8; the tests use ids 1 to 12 and 9.
        counter.CounterID = qint8(id);
        setValues(counter, values);
        // Appended after the fields are set, so a page built afterwards sees the final values.
        counterList.append(&counter);
        return counter;
    }

    CounterSet *openPage()
    {
        // The page is owned by m_window and is not deleted here; it lives until cleanup resets the
        // window.
        auto *page = new CounterSet(m_window.get());
        // Both the window and the page are shown, so isVisible and isHidden checks reflect only
        // the page's own show and hide calls.
        m_window->show();
        page->show();
        return page;
    }

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_window = std::make_unique<QWidget>();
        // Fixed size; the first test checks that the page takes exactly this size.
        m_window->resize(1024, 600);
    }
    void cleanup()
    {
        // The window goes first, so the page is destroyed while the counters and globals it may
        // use still exist.
        m_window.reset();
        for (const auto &counter : m_counters)
            counterList.removeAll(counter.get());
        m_counters.clear();
        // System counter, current label path and open messages are reset so the next test starts
        // from defaults.
        systemCounter.reset();
        curPrintFilePath.clear();
        MessageProbe::closeAll();
        // Dropped last, after everything that may use the environment.
        m_env.reset();
    }

    // With no counters the combo is empty and reads "No Counter", all six boxes are disabled, and
    // OK hides the page without asking for needSceneToBytes.
    void shouldSayNoCounterAndCloseWithoutSignal()
    {
        CounterSet *page = openPage();
        QCOMPARE(page->size(), m_window->size());
        auto *combo = page->findChild<QComboBox *>(QStringLiteral("CounterComboBox"));
        QCOMPARE(combo->count(), 0);
        QCOMPARE(combo->currentText(), QStringLiteral("No Counter"));
        for (const char *name : BoxNames)
            QVERIFY2(!box(page, name)->isEnabled(), name);
        QSignalSpy refresh(page, &CounterSet::needSceneToBytes);
        page->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"))->click();
        QCOMPARE(refresh.count(), 0);
        QVERIFY(page->isHidden());
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("alarmCheckBox"))->isVisibleTo(page));
    }

    void shouldListTheFirstTenCounters()
    {
        // Eleven counters, ids 2 to 12; the combo takes only ten, so Counter12 is left out and
        // entry 9 is Counter11.
        for (int id = 2; id <= 12; ++id)
            addCounter(id);
        CounterSet *page = openPage();
        auto *combo = page->findChild<QComboBox *>(QStringLiteral("CounterComboBox"));
        QCOMPARE(combo->count(), 10);
        QCOMPARE(combo->itemText(0), QStringLiteral("Counter2"));
        QCOMPARE(combo->itemText(9), QStringLiteral("Counter11"));
        QVERIFY(!combo->isEditable());
    }

    // Values the boxes cannot hold are shown clamped and written back so; Repeated Value runs 0..Repeat - 1.
    void shouldShowAndWriteBackTheCounter_data()
    {
        QTest::addColumn<Values>("stored");
        QTest::addColumn<Values>("shown");
        QTest::newRow("plain") << Values { 10, 500, 2, 3, 1, 42 } << Values { 10, 500, 2, 3, 1, 42 };
        // The step box runs from -300 to 1000, so 2000 shows as 1000 and -500 as -300.
        QTest::newRow("step above 1000") << Values { 0, 99, 2000, 1, 0, 0 } << Values { 0, 99, 1000, 1, 0, 0 };
        QTest::newRow("step below -300") << Values { 0, 99, -500, 1, 0, 0 } << Values { 0, 99, -300, 1, 0, 0 };
        QTest::newRow("repeat 1 holding 0") << Values { 0, 99, 1, 1, 0, 7 } << Values { 0, 99, 1, 1, 0, 7 };
        // Repeated 7 with Repeat 5 shows 4, the top of the 0..4 range.
        QTest::newRow("repeated past repeat") << Values { 0, 99, 1, 5, 7, 0 } << Values { 0, 99, 1, 5, 4, 0 };
        // Current values below 0 show, and are stored, as 0.
        QTest::newRow("negative current") << Values { 0, 99, 1, 1, 0, -5 } << Values { 0, 99, 1, 1, 0, 0 };
        // 99999999 is the largest end the box takes, so 100000000 is clamped to it.
        QTest::newRow("end past the range")
            << Values { 0, 100000000, 1, 1, 0, 0 } << Values { 0, 99999999, 1, 1, 0, 0 };
    }
    void shouldShowAndWriteBackTheCounter()
    {
        QFETCH(Values, stored);
        QFETCH(Values, shown);
        Counter &counter = addCounter(1, stored);
        CounterSet *page = openPage();
        QCOMPARE(shownValues(page), shown);
        // The counter itself now holds the clamped values, not only the boxes.
        QCOMPARE(valuesOf(counter), shown);
        QCOMPARE(box(page, "repeatedValueSpinBox")->minimum(), 0);
        // Repeated's maximum follows Repeat: Repeat 3 gives 2, Repeat 1 gives 0.
        QCOMPARE(box(page, "repeatedValueSpinBox")->maximum(), shown.at(3) - 1);
    }

    // A box that already shows the clamped value of the previous counter reports no change: written back all the same.
    void shouldWriteBackWhenSwitchingCounters()
    {
        // The first step is already at the box limit of 1000; the second, 3000, shows as the same
        // 1000, so the step box sees no change when switching.
        Counter &first = addCounter(1, { 0, 99, 1000, 1, 0, 0 });
        Counter &second = addCounter(2, { 0, 99, 3000, 1, 0, 0 });
        CounterSet *page = openPage();
        auto *combo = page->findChild<QComboBox *>(QStringLiteral("CounterComboBox"));
        // Stands in for a user choosing entry 1 by invoking the combo's activated signal directly.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 1));
        QCOMPARE(second.StepValue, 1000);
        QCOMPARE(first.StepValue, 1000);

        // An entry whose counter has gone keeps the shown one.
        second.CounterID = 9;
        // The edit goes to the counter now shown, the second; entry 1 then names a counter id that
        // no longer exists, and StartValue must stay 5.
        box(page, "startValueSpinBox")->setValue(5);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 1));
        QCOMPARE(second.StartValue, 5);
        // Back on the first counter, later edits go to it and leave the second at 5.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0));
        box(page, "startValueSpinBox")->setValue(6);
        QCOMPARE(first.StartValue, 6);
        QCOMPARE(second.StartValue, 5);
    }

    // Showing a counter must not change it: the boxes of the previous counter limit each other on the way.
    void shouldShowTheChosenCounterUnchanged_data()
    {
        QTest::addColumn<Values>("shown");
        QTest::addColumn<Values>("chosen");
        // Rows cover a lower Repeat with a lower Repeated, Repeat 1, and a higher Repeat, so the
        // Repeat and Repeated boxes limit each other in each direction while loading.
        QTest::newRow("lower repeat, repeated below the old one")
            << Values { 0, 99, 1, 10, 7, 3 } << Values { 0, 99, 1, 5, 3, 8 };
        QTest::newRow("repeat 1") << Values { 0, 99, 1, 10, 7, 3 } << Values { 0, 99, 1, 1, 0, 8 };
        QTest::newRow("higher repeat") << Values { 0, 99, 1, 2, 1, 3 } << Values { 5, 50, -2, 9, 6, 0 };
    }
    void shouldShowTheChosenCounterUnchanged()
    {
        QFETCH(Values, shown);
        QFETCH(Values, chosen);
        addCounter(1, shown);
        Counter &second = addCounter(2, chosen);
        CounterSet *page = openPage();
        QMetaObject::invokeMethod(
            page->findChild<QComboBox *>(QStringLiteral("CounterComboBox")), "activated", Q_ARG(int, 1));
        // Both the stored counter and the boxes must equal the chosen row exactly.
        QCOMPARE(valuesOf(second), chosen);
        QCOMPARE(shownValues(page), chosen);
    }

    void shouldWriteEachEditAtOnce()
    {
        Counter &counter = addCounter(1, { 0, 99, 1, 5, 3, 0 });
        CounterSet *page = openPage();
        // Counts counterDataChanged on this counter: start, end and step edits emit none, a
        // current-value edit emits one.
        QSignalSpy changed(&counter, &Counter::counterDataChanged);
        box(page, "startValueSpinBox")->setValue(7);
        box(page, "endValueSpinBox")->setValue(70);
        box(page, "stepValueSpinBox")->setValue(-3);
        QCOMPARE(changed.count(), 0);
        box(page, "curValueSpinBox")->setValue(9);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(valuesOf(counter), (Values { 7, 70, -3, 5, 3, 9 }));

        // Repeat 2 caps Repeated at 1, and the clamped 3 to 1 is written to the counter at once.
        box(page, "repeatValueSpinBox")->setValue(2);
        QCOMPARE(box(page, "repeatedValueSpinBox")->maximum(), 1);
        QCOMPARE(counter.RepeatCurValue, 1);
        // Repeat 1 leaves the range 0..0, so Repeated drops to 0 both shown and stored.
        box(page, "repeatValueSpinBox")->setValue(1);
        QCOMPARE(box(page, "repeatedValueSpinBox")->value(), 0);
        QCOMPARE(box(page, "repeatedValueSpinBox")->maximum(), 0);
        QCOMPARE(counter.RepeateMaxValue, 1);
        QCOMPARE(counter.RepeatCurValue, 0);
    }

    // The changed flag is set by any current-value change, opening on a non-zero value included, and never cleared.
    void shouldAskForRefreshAfterACurrentValueChange_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("opened at 0") << 0 << QByteArray() << 0;
        QTest::newRow("opened at 0, step edited") << 0 << QByteArray("stepValueSpinBox") << 0;
        // Editing the current value gives one refresh per OK click, two in all, because the flag
        // set by the edit stays set.
        QTest::newRow("opened at 0, current edited") << 0 << QByteArray("curValueSpinBox") << 2;
        // Opening on 5 already counts as a change, so both clicks refresh.
        QTest::newRow("opened at 5") << 5 << QByteArray() << 2;
    }
    void shouldAskForRefreshAfterACurrentValueChange()
    {
        QFETCH(int, current);
        QFETCH(QByteArray, edit);
        QFETCH(int, refreshes);
        addCounter(1, { 0, 99, 1, 1, 0, current });
        // QPointer turns null if OK deletes the page instead of hiding it.
        QPointer<CounterSet> page = openPage();
        QSignalSpy refresh(page.data(), &CounterSet::needSceneToBytes);
        if (!edit.isEmpty())
            box(page, edit.constData())->setValue(box(page, edit.constData())->value() + 1);
        auto *ok = page->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"));
        ok->click();
        QVERIFY(page && page->isHidden());
        // The same page is shown and OK clicked again to check that the flag survives the first
        // OK.
        page->show();
        ok->click();
        QCOMPARE(refresh.count(), refreshes);
    }

    // OK keeps every counter in the current label's counter file, for the next start; a failed write is said, and
    // so is a change that no label keeps.
    void shouldKeepTheCountersInTheLabelsCounterFile_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("deleted"); // the current label's file deleted from the label list
        QTest::addColumn<bool>("blocked"); // a file where the counter folder should be
        QTest::addColumn<QString>("edit"); // "current": the current value set to 42; "reset": the system counter reset
        QTest::addColumn<QStringList>("messages");
        const QStringList notKept { "No current label file keeps the counter values: they are saved only once a label "
                                    "is loaded for printing." };
        // The only row that expects the counter file to be written.
        QTest::newRow("written") << "Spray/cake.spr" << false << false << "current" << QStringList();
        QTest::newRow("no current label") << QString() << false << false << "current" << notKept;
        QTest::newRow("no current label, the system counter reset")
            << QString() << false << false << "reset" << notKept;
        QTest::newRow("no current label, nothing changed") << QString() << false << false << QString() << QStringList();
        QTest::newRow("current label deleted") << "Spray/cake.spr" << true << false << "current" << notKept;
        // The folder for counter files is replaced by a plain file, so writing cake.spr fails.
        QTest::newRow("not writable") << "Spray/cake.spr" << false << true << "current"
                                      << QStringList { "Cannot write the counter file cake.spr." };
    }
    void shouldKeepTheCountersInTheLabelsCounterFile()
    {
        QFETCH(QString, label);
        QFETCH(bool, deleted);
        QFETCH(bool, blocked);
        QFETCH(QString, edit);
        QFETCH(QStringList, messages);
        // An empty label path stands for no current label.
        curPrintFilePath = label;
        if (!label.isEmpty() && !deleted)
            m_env->writeFile(label, "{}");
        addCounter(2);
        // Expected in the written file as "0:8", ahead of counter 2.
        systemCounter.CurValue = 8;
        // The counter file takes the label's file name, cake.spr, inside the counter files folder.
        const QString file = DevicePaths::counterFilesDir() + QStringLiteral("cake.spr");
        if (blocked) {
            // The folder must go first; a plain file named counterFiles is then created in its
            // place by opening it for writing.
            QVERIFY(QDir(DevicePaths::counterFilesDir()).removeRecursively());
            QFile blocker(QDir(m_env->deviceRoot()).filePath(QStringLiteral("counterFiles")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QPointer<CounterSet> page = openPage();
        // "current" edits counter 2 to 42; "reset" clicks the system counter reset button, also a
        // change that needs keeping.
        if (edit == QLatin1String("current"))
            box(page, "curValueSpinBox")->setValue(42);
        else if (edit == QLatin1String("reset"))
            page->findChild<QAbstractButton *>(QStringLiteral("toolButton"))->click();
        page->findChild<QAbstractButton *>(QStringLiteral("okToolBtn"))->click();

        QVERIFY(page->isHidden());
        QCOMPARE(MessageProbe::take(), messages);
        QStringList kept; // CounterID:CurValue
        QFile written(file);
        // A missing or unreadable file leaves kept empty, matching the rows that expect no file.
        if (written.open(QIODevice::ReadOnly)) {
            const QJsonArray counters
                = QJsonDocument::fromJson(written.readAll()).object().value("CounterInfo").toArray();
            for (const QJsonValue &counter : counters)
                kept << QStringLiteral("%1:%2").arg(counter["CounterID"].toInt()).arg(counter["CurValue"].toInt());
        }
        // Only an existing, writable current label gives a file, holding the system counter and
        // then counter 2, in that order.
        const QStringList expected
            = label.isEmpty() || deleted || blocked ? QStringList() : QStringList { "0:8", "2:42" };
        QCOMPARE(kept, expected);
    }

    void shouldShowAndResetTheSystemCounter_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // Values under eight digits are zero-padded to eight; longer ones are shown whole.
        QTest::newRow("padded to eight") << 40250 << QStringLiteral("00040250");
        QTest::newRow("nine digits whole") << 123456789 << QStringLiteral("123456789");
    }
    void shouldShowAndResetTheSystemCounter()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        systemCounter.CurValue = value;
        // A non-zero step checks that the reset clears only CurValue.
        systemCounter.StepValue = 5;
        CounterSet *page = openPage();
        auto *label = page->findChild<QLabel *>(QStringLiteral("systemCounterValueLabel"));
        QCOMPARE(label->text(), shown);
        QSignalSpy changed(&systemCounter, &Counter::counterDataChanged);
        // Resets the system counter: one counterDataChanged, CurValue 0, label "00000000", and the
        // page stays open.
        page->findChild<QAbstractButton *>(QStringLiteral("toolButton"))->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(systemCounter.CurValue, 0);
        QCOMPARE(systemCounter.StepValue, 5);
        QCOMPARE(label->text(), QStringLiteral("00000000"));
        QVERIFY(page->isVisible());
    }
};

// Creates the application object and runs each private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestCounterSet)
#include "tst_counterset.moc"
