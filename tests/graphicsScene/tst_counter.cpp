/*
 * Tests the counter module: Counter stepping and reset, the global counterList and systemCounter,
 * lookup by ID, and the JSON counter files kept in DevicePaths::counterFilesDir(). Each test gets
 * a fresh TestEnvironment in init. cleanup then deletes the listed counters, resets the system
 * counter, closes probed messages and drops the environment, because all of this state is global
 * and would otherwise leak between tests. File tests write counters with writeCounterFile or
 * writeAllCounters, or write raw JSON themselves. They then read it back through readCounterFile
 * or restoreRunCounters and compare the counter fields.
 */
#include "counter.h"
#include "devicepaths.h"
#include "messageprobe.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>

namespace {
// No counter has this ID.
const int NoCounter = 1000;

// The ID is cut to qint8 as Counter stores it; the counter goes into the global list, and cleanup
// deletes it.
Counter *addListed(int id)
{
    auto *counter = new Counter;
    counter->CounterID = qint8(id);
    counterList.append(counter);
    return counter;
}

// Returns the "CounterInfo" array of a written file, or an empty array when the file cannot be
// opened or has no such array.
QJsonArray counterArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("CounterInfo")).toArray();
}

// CounterID is not compared, so counters that are reset but keep their ID still pass.
bool hasDefaults(const Counter &c)
{
    return c.CurValue == 0 && c.StepValue == 1 && c.StartValue == 0 && c.EndValue == 99999999 && c.RepeateMaxValue == 1
        && c.RepeatCurValue == 0;
}
} // namespace

class TestCounter : public QObject
{
    Q_OBJECT

private slots:
    // m_dir is taken after the environment exists, since the counter folder lies under its device
    // root.
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_dir = DevicePaths::counterFilesDir();
    }

    // Listed counters are deleted before the environment goes, and the list is emptied so the next
    // test starts with none.
    void cleanup()
    {
        qDeleteAll(counterList);
        counterList.clear();
        systemCounter.reset();
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldHaveDefaultValuesOnCreation()
    {
        const Counter counter;
        QVERIFY(hasDefaults(counter));
        QCOMPARE(int(counter.CounterID), 0);
        // The global system counter starts with the same defaults, which cleanup's reset restores
        // after every test.
        QVERIFY(hasDefaults(systemCounter));
        QCOMPARE(int(systemCounter.CounterID), 0);
        QVERIFY(counterList.isEmpty());
    }

    // Worked cases: cur 4, step 2, end 5 gives 6, past the end, so it wraps to start 0. With start
    // 1 the three steps go 6→1, 3, 5. Counting down from 0 by -1 with end 0 goes below the end and
    // wraps to start 9. With repeatMax 3 the value advances only on every third step, and
    // RepeatCurValue counts 1, 2, then back to 0. Seven steps thus advance twice, leaving cur 2
    // and repeat 1. A sum that would overflow int, e.g. INT_MAX-1 plus 10, wraps to start 7
    // instead of turning negative.
    void shouldStepWithRepeatAndWrap_data()
    {
        QTest::addColumn<int>("cur");
        QTest::addColumn<int>("stepValue");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("repeatMax");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("expectedCur");
        QTest::addColumn<int>("expectedRepeatCur");

        QTest::newRow("one step") << 0 << 1 << 0 << 99999999 << 1 << 1 << 1 << 0;
        QTest::newRow("step size 5") << 10 << 5 << 0 << 99999999 << 1 << 3 << 25 << 0;
        QTest::newRow("end value itself is kept") << 4 << 1 << 0 << 5 << 1 << 1 << 5 << 0;
        QTest::newRow("past the end wraps to start") << 4 << 2 << 0 << 5 << 1 << 1 << 0 << 0;
        QTest::newRow("wraps and goes on") << 4 << 2 << 1 << 5 << 1 << 3 << 5 << 0;
        QTest::newRow("counting down wraps") << 0 << -1 << 9 << 0 << 1 << 1 << 9 << 0;
        QTest::newRow("counting down to end") << 3 << -1 << 9 << 0 << 1 << 3 << 0 << 0;
        QTest::newRow("step 0 stays") << 7 << 0 << 0 << 10 << 1 << 4 << 7 << 0;
        QTest::newRow("repeat 3, two steps") << 0 << 1 << 0 << 99 << 3 << 2 << 0 << 2;
        QTest::newRow("repeat 3, third step") << 0 << 1 << 0 << 99 << 3 << 3 << 1 << 0;
        QTest::newRow("repeat 3, seven steps") << 0 << 1 << 0 << 99 << 3 << 7 << 2 << 1;
        QTest::newRow("repeat 0 advances each step") << 0 << 1 << 0 << 99 << 0 << 2 << 2 << 0;
        QTest::newRow("negative repeat never advances") << 0 << 1 << 0 << 99 << -1 << 3 << 0 << 3;
        // Cur 10 is already past end 5; the step does not advance (repeat becomes 1) but the value
        // is still moved to start 2.
        QTest::newRow("wrap test also without advance") << 10 << 1 << 2 << 5 << 3 << 1 << 2 << 1;
        QTest::newRow("int max reached") << INT_MAX - 1 << 1 << 0 << INT_MAX << 1 << 1 << INT_MAX << 0;
        QTest::newRow("sum past int max wraps") << INT_MAX - 1 << 10 << 7 << INT_MAX << 1 << 1 << 7 << 0;
        QTest::newRow("sum past int min wraps") << INT_MIN + 1 << -10 << -7 << INT_MIN << 1 << 1 << -7 << 0;
        QTest::newRow("big step past int max") << INT_MAX << INT_MAX << 3 << INT_MAX << 1 << 1 << 3 << 0;
    }

    // Each step emits counterDataChanged once, even when the value stays, as with step 0 or a step
    // that only counts repeats.
    void shouldStepWithRepeatAndWrap()
    {
        QFETCH(int, cur);
        QFETCH(int, stepValue);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, repeatMax);
        QFETCH(int, steps);
        QFETCH(int, expectedCur);
        QFETCH(int, expectedRepeatCur);

        Counter counter;
        counter.CurValue = cur;
        counter.StepValue = stepValue;
        counter.StartValue = start;
        counter.EndValue = end;
        counter.RepeateMaxValue = repeatMax;
        QSignalSpy changed(&counter, &Counter::counterDataChanged);
        for (int i = 0; i < steps; ++i)
            counter.step();
        QCOMPARE(counter.CurValue, expectedCur);
        QCOMPARE(counter.RepeatCurValue, expectedRepeatCur);
        QCOMPARE(changed.count(), steps);
    }

    // resetAllCounters resets only listed counters and keeps their IDs; resetCounters resets the
    // system counter. Neither emits a change signal on the listed counter.
    void shouldResetAllButTheId()
    {
        Counter *listed = addListed(5);
        listed->CurValue = 3;
        listed->EndValue = 9;
        listed->RepeatCurValue = 2;
        systemCounter.CurValue = 8;
        QSignalSpy changed(listed, &Counter::counterDataChanged);

        resetAllCounters();
        QVERIFY(hasDefaults(*listed));
        QCOMPARE(int(listed->CounterID), 5);
        QCOMPARE(systemCounter.CurValue, 8);

        resetCounters();
        QVERIFY(hasDefaults(systemCounter));
        QCOMPARE(changed.count(), 0);
    }

    // With duplicate IDs the first listed counter is returned. ID 0 is found only for a listed
    // counter, never the system counter, and hasCounterWithoutId turns true only once such a
    // counter is listed.
    void shouldFindOnlyListedCounters()
    {
        Counter *one = addListed(1);
        Counter *two = addListed(2);
        addListed(2);
        const char id1 = 1, id2 = 2, id7 = 7, id0 = 0, idNeg = -3;
        QCOMPARE(findCounter(&id1), one);
        QCOMPARE(findCounter(&id2), two);
        QCOMPARE(findCounter(&id7), nullptr);
        QCOMPARE(findCounter(&id0), nullptr);
        QVERIFY(!hasCounterWithoutId());

        Counter *negative = addListed(-3);
        QCOMPARE(findCounter(&idNeg), negative);
        Counter *zero = addListed(0);
        QCOMPARE(findCounter(&id0), zero);
        QVERIFY(hasCounterWithoutId());
    }

    // The file holds ID 0 for the system counter, then each given ID, all with default values
    // whatever the counters hold, e.g. {1, 2} gives IDs 0, 1, 2 with CurValue 0 although counter 1
    // holds 55.
    void shouldWriteDefaultsForNewLabel()
    {
        addListed(1)->CurValue = 55;
        systemCounter.CurValue = 9;
        QDir(m_dir).removeRecursively(); // the folder is created when missing

        QVERIFY(writeCounterFile(QStringLiteral("label.spr"), { 1, 2 }));
        const QString path = m_dir + QStringLiteral("label.spr");
        const QJsonArray counters = counterArray(path);
        QCOMPARE(counters.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject element = counters.at(i).toObject();
            QCOMPARE(element.size(), 7);
            QCOMPARE(element.value(QStringLiteral("CounterID")).toInt(), i);
            QCOMPARE(element.value(QStringLiteral("CurValue")).toInt(), 0);
            QCOMPARE(element.value(QStringLiteral("StepValue")).toInt(), 1);
            QCOMPARE(element.value(QStringLiteral("StartValue")).toInt(), 0);
            QCOMPARE(element.value(QStringLiteral("EndValue")).toInt(), 99999999);
            QCOMPARE(element.value(QStringLiteral("RepeateMaxValue")).toInt(), 1);
            QCOMPARE(element.value(QStringLiteral("RepeatCurValue")).toInt(), 0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The JSON is written indented by four spaces, not compact.
        QVERIFY(file.readAll().contains("\n    \"CounterInfo\": ["));
    }

    // Current values, including a negative ID and a falling step, survive a write and a read, and
    // the read emits exactly one change per counter it sets.
    void shouldRoundTripAllCounters()
    {
        Counter *one = addListed(1);
        Counter *minus = addListed(-2);
        one->CurValue = 41;
        one->StepValue = -3;
        one->StartValue = 100;
        one->EndValue = -50;
        one->RepeateMaxValue = 4;
        one->RepeatCurValue = 2;
        minus->CurValue = 7;
        systemCounter.CurValue = 12;
        systemCounter.StepValue = 2;
        systemCounter.RepeateMaxValue = 5;
        systemCounter.RepeatCurValue = 3;
        QVERIFY(writeAllCounters(QStringLiteral("all.spr")));

        one->reset();
        minus->reset();
        systemCounter.reset();
        QSignalSpy oneChanged(one, &Counter::counterDataChanged);
        QSignalSpy systemChanged(&systemCounter, &Counter::counterDataChanged);
        QVERIFY(readCounterFile(QStringLiteral("all.spr")));

        QCOMPARE(one->CurValue, 41);
        QCOMPARE(one->StepValue, -3);
        QCOMPARE(one->StartValue, 100);
        QCOMPARE(one->EndValue, -50);
        QCOMPARE(one->RepeateMaxValue, 4);
        QCOMPARE(one->RepeatCurValue, 2);
        QCOMPARE(minus->CurValue, 7);
        QCOMPARE(systemCounter.CurValue, 12);
        QCOMPARE(systemCounter.StepValue, 2);
        QCOMPARE(systemCounter.RepeateMaxValue, 5);
        QCOMPARE(systemCounter.RepeatCurValue, 0); // the system counter's repeat state is not restored
        QCOMPARE(oneChanged.count(), 1);
        QCOMPARE(systemChanged.count(), 1);
    }

    // Element 0 goes to the system counter. A missing key or a non-whole number reads as 0, an
    // element for an unlisted ID is dropped without creating a counter, and listed counters absent
    // from the file fall back to defaults.
    void shouldReadOnlyListedCountersAndResetTheRest()
    {
        Counter *one = addListed(1);
        Counter *two = addListed(2);
        two->CurValue = 99;
        QFile file(m_dir + QStringLiteral("seven.spr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"CounterInfo": [
            {"CounterID": 0, "CurValue": 5, "RepeatCurValue": 4},
            {"CounterID": 1, "CurValue": 6, "StepValue": 12.5, "EndValue": 20},
            {"CounterID": 7, "CurValue": 8}
        ]})");
        file.close();

        QVERIFY(readCounterFile(QStringLiteral("seven.spr")));
        QCOMPARE(systemCounter.CurValue, 5);
        QCOMPARE(systemCounter.StepValue, 0); // missing key reads 0
        QCOMPARE(systemCounter.RepeatCurValue, 0);
        QCOMPARE(one->CurValue, 6);
        QCOMPARE(one->StepValue, 0); // not a whole number
        QCOMPARE(one->EndValue, 20);
        QVERIFY(hasDefaults(*two)); // not in the file: back to defaults
        QCOMPARE(counterList.size(), 2);
    }

    void shouldTakeNoElementWhoseIdFitsNoCounter_data()
    {
        // The file always holds elements for ID 0 and ID 1, then the odd element, so every reader
        // is checked against the same layout.
        QTest::addColumn<int>("reader"); // 0: readCounterFile(name); 1: a label load; 2: the start-up restore
        QTest::addColumn<QByteArray>("id"); // the odd element's CounterID as written; empty: none
        QTest::addColumn<int>("named"); // the listed counter it names; NoCounter: none
        const char *const readers[] = { "read", "label load", "start-up restore" };
        // Cut to 8 bits, 256 and 2^32 would name the system counter and -300 counter -44; text, true, null, 1.5 and
        // a missing ID would read as 0, the system counter.
        const std::pair<const char *, int> ids[] = { { "256", NoCounter }, { "4294967296", NoCounter },
            { "-300", NoCounter }, { "\"text\"", NoCounter }, { "\"1\"", NoCounter }, { "1.5", NoCounter },
            { "true", NoCounter }, { "null", NoCounter }, { "", NoCounter }, { "-128", -128 }, { "127", 127 } };
        for (int reader = 0; reader < 3; ++reader) {
            for (const auto &id : ids) {
                // An empty ID means the key is left out, so the row is named "missing".
                QTest::addRow("%s, %s", readers[reader], *id.first ? id.first : "missing")
                    << reader << QByteArray(id.first) << id.second;
            }
        }
    }
    // Only an ID written as the exact integer of a listed counter may take the odd element; any
    // other form leaves every other counter at defaults.
    void shouldTakeNoElementWhoseIdFitsNoCounter()
    {
        QFETCH(int, reader);
        QFETCH(QByteArray, id);
        QFETCH(int, named);
        Counter *one = addListed(1);
        QList<Counter *> others { addListed(-44), addListed(-128), addListed(127) };
        systemCounter.CurValue = 3;
        QFile file(m_dir + QStringLiteral("odd.spr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"CounterInfo": [{"CounterID": 0, "CurValue": 56}, {"CounterID": 1, "CurValue": 5}, {)");
        if (!id.isEmpty())
            file.write("\"CounterID\": " + id + ", ");
        file.write(R"("CurValue": 7}]})");
        file.close();

        const QString name = QStringLiteral("odd.spr");
        const QVector<int> ids { -44, 1, -128, 127 };
        // Reader 1 is a label load with the run's IDs and false, which leaves the system counter
        // at 3; the read and the start-up restore both set it to 56.
        QVERIFY(reader == 0   ? readCounterFile(name)
                : reader == 1 ? readCounterFile(name, ids, false)
                              : restoreRunCounters(name, ids));
        QCOMPARE(systemCounter.CurValue, reader == 1 ? 3 : 56); // a label load leaves the system counter
        QCOMPARE(one->CurValue, 5);
        for (const Counter *other : qAsConst(others)) {
            if (other->CounterID == named) {
                QCOMPARE(other->CurValue, 7);
                QCOMPARE(other->StepValue, 0); // missing in the element
            } else {
                QVERIFY(hasDefaults(*other));
            }
        }
        QCOMPARE(counterList.size(), 4);
    }

    // Empty or invalid JSON shows the "is empty" message, while valid JSON without a CounterInfo
    // array fails silently.
    void shouldRejectEmptyOrBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("message");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not json") << QByteArray("{\"CounterInfo\": [") << true;
        QTest::newRow("no CounterInfo array") << QByteArray("{\"CounterInfo\": 3}") << false;
    }

    // A failed read still resets the listed counters and the system counter to defaults before
    // returning false.
    void shouldRejectEmptyOrBrokenFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, message);
        Counter *one = addListed(1);
        one->CurValue = 4;
        systemCounter.CurValue = 4;
        QFile file(m_dir + QStringLiteral("bad.spr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QVERIFY(!readCounterFile(QStringLiteral("bad.spr")));
        QVERIFY(hasDefaults(*one));
        QVERIFY(hasDefaults(systemCounter));
        const QStringList expected
            = message ? QStringList { QStringLiteral("Counter file bad.spr is empty.") } : QStringList();
        QCOMPARE(MessageProbe::shown(), expected);
    }

    // Unlike a broken file, a missing file returns false, leaves the counters as they are and
    // shows no message.
    void shouldLeaveCountersWhenFileIsMissing()
    {
        addListed(1)->CurValue = 4;
        QVERIFY(!readCounterFile(QStringLiteral("missing.spr")));
        QCOMPARE(counterList.first()->CurValue, 4);
        QVERIFY(MessageProbe::shown().isEmpty());
    }

    // A plain file named counterFiles where the folder should be makes both writers fail and
    // return false.
    void shouldReportAFailedWrite()
    {
        QDir(m_dir).removeRecursively();
        QFile blocker(QDir(m_env->deviceRoot()).filePath(QStringLiteral("counterFiles")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QVERIFY(!writeCounterFile(QStringLiteral("label.spr"), { 1 }));
        QVERIFY(!writeAllCounters(QStringLiteral("label.spr")));
    }

    // Names are cut to their file name inside the counter folder. "../escape.spr" is written there
    // with two elements, for IDs 0 and 3, and "some/folder/escape.spr" reads that same file,
    // giving counter 3 its written default of 0. Names with no file name, ".." and "dir/", fail.
    // Deleting "../work/keep.spr" looks for keep.spr in the folder, so the outside file stays.
    void shouldKeepCounterFilesInsideTheirFolder()
    {
        QVERIFY(writeCounterFile(QStringLiteral("../escape.spr"), { 3 }));
        QVERIFY(!QFile::exists(QDir(m_env->deviceRoot()).filePath(QStringLiteral("escape.spr"))));
        QCOMPARE(counterArray(m_dir + QStringLiteral("escape.spr")).size(), 2);

        Counter *three = addListed(3);
        three->CurValue = 6;
        QVERIFY(readCounterFile(QStringLiteral("some/folder/escape.spr")));
        QCOMPARE(three->CurValue, 0);

        QVERIFY(!writeCounterFile(QStringLiteral(".."), {}));
        QVERIFY(!writeCounterFile(QStringLiteral("dir/"), {}));

        const QString outside = m_env->writeFile(QStringLiteral("keep.spr"), "{}");
        QVERIFY(!deleteCounterFile(QStringLiteral("../work/keep.spr")));
        QVERIFY(QFile::exists(outside));
        QVERIFY(deleteCounterFile(QStringLiteral("../escape.spr")));
        QVERIFY(!QFile::exists(m_dir + QStringLiteral("escape.spr")));
    }

    // Deleting returns false when there is no such file, including a second delete of the same
    // name.
    void shouldDeleteOnlyExistingFiles()
    {
        QVERIFY(!deleteCounterFile(QStringLiteral("none.spr")));
        QVERIFY(writeCounterFile(QStringLiteral("one.spr"), {}));
        QVERIFY(deleteCounterFile(QStringLiteral("one.spr")));
        QVERIFY(!QFile::exists(m_dir + QStringLiteral("one.spr")));
        QVERIFY(!deleteCounterFile(QStringLiteral("one.spr")));
    }

private:
    // Made anew in init and dropped in cleanup, so every test works in its own device root.
    std::unique_ptr<TestEnvironment> m_env;
    QString m_dir;
};

QTEST_MAIN(TestCounter)
#include "tst_counter.moc"
