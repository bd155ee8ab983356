/*
 * Tests the print controller and the free helpers it uses, from the geometry computed for a label
 * width to the packet queue and the refresh of a scene's dynamic items. Several helpers work on
 * process-wide reciprocating counters and phase maxima, which init resets before every test so
 * that one test's state cannot leak into the next. Data-driven rows use -1 in an expected column
 * to skip that comparison. Scene tests build a 3000 x 1200 label holding a borderless rectangle
 * and read the print width, length and timings the controller derives from it.
 */
#include "barcodeitem.h"
#include "counter.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicstimeitem.h"
#include "systemclock.h"
#include "testenvironment.h"
#include "tevraprintctrl.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(PrintGeometry::Outcome)

class TestTevraPrintCtrl : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env.reset(new TestEnvironment);
        // The reciprocating counters and phase maxima are globals that
        // shouldSwitchThePrintStateAfterSignalling and shouldAlternateReciprocatingPhases change.
        resetReciprocateCounters();
        maxForward = 1;
        maxReverse = 1;
    }

    void cleanup() { m_env.reset(); }

    void shouldComputeTheGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("encoder");
        QTest::addColumn<int>("ppr");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("lineSpeed");
        QTest::addColumn<PrintGeometry::Outcome>("outcome");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("printLength");
        QTest::addColumn<int>("perColumn"); // counts (encoder) or ticks (line speed)
        QTest::addColumn<int>("printSpeed");
        QTest::addColumn<double>("minDistance");

        // The expected minimum distance is the label length in mm plus 4, with length = width /
        // 300 × 12.7. For example, 600 gives 25.4 + 4 = 29.4, 1200 gives 54.8 and 3000 gives
        // 131.0. The line-speed rows expect a print length one above the column count, such as 600
        // → 601.
        QTest::newRow("1 inch, 600 dpi, 30 m/min")
            << 600 << 255 << false << 0 << 0 << 30.0 << PrintGeometry::Done << 600 << 601 << 4233 << 8 << 29.4;
        QTest::newRow("2 inch, 1200 dpi, 30 m/min")
            << 1200 << 510 << false << 0 << 0 << 30.0 << PrintGeometry::Done << 2400 << 2401 << 2117 << 4 << 54.8;
        QTest::newRow("half inch, 150 dpi, 10 m/min")
            << 300 << 63 << false << 0 << 0 << 10.0 << PrintGeometry::Done << 74 << 75 << 51486 << 103 << 16.7;
        QTest::newRow("empty label, 99 m/min") << 20 << 255 << false << 0 << 0 << 99.0 << PrintGeometry::Done << 20
                                               << 21 << 1283 << 3 << 4.0 + 20 / 300.0 * 12.7;
        QTest::newRow("1 inch, encoder 2500 / 50 mm")
            << 600 << 255 << true << 2500 << 50 << 30.0 << PrintGeometry::Done << 539 << 601 << 3 << 0 << 29.4;
        QTest::newRow("5 inch, 300 dpi, encoder 10000 / 10 mm")
            << 3000 << 127 << true << 10000 << 10 << 30.0 << PrintGeometry::Done << 1497 << 1495 << 108 << 0 << 131.0;
        // A too-coarse encoder still yields a print length (601) but no column count.
        QTest::newRow("encoder too coarse")
            << 600 << 255 << true << 500 << 150 << 30.0 << PrintGeometry::TooCoarse << 0 << 601 << 0 << -1 << 0.0;
        // A zero line speed, encoder diameter or resolution gives Invalid, with no length or
        // timing checked.
        QTest::newRow("zero line speed") << 600 << 255 << false << 0 << 0 << 0.0 << PrintGeometry::Invalid << 0 << -1
                                         << -1 << -1 << 0.0;
        QTest::newRow("zero encoder diameter")
            << 600 << 255 << true << 2500 << 0 << 30.0 << PrintGeometry::Invalid << 0 << -1 << -1 << -1 << 0.0;
        QTest::newRow("zero resolution: no columns")
            << 600 << 0 << false << 0 << 0 << 30.0 << PrintGeometry::Invalid << 0 << -1 << -1 << -1 << 0.0;
        // A huge width and resolution code must still end as Invalid rather than as a wrapped
        // result.
        QTest::newRow("resolution code beyond int arithmetic")
            << 80000 << std::numeric_limits<int>::max() << false << 0 << 0 << 30.0 << PrintGeometry::Invalid << 0 << -1
            << -1 << -1 << 0.0;
    }

    void shouldComputeTheGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, dpi);
        QFETCH(bool, encoder);
        QFETCH(int, ppr);
        QFETCH(int, diameter);
        QFETCH(double, lineSpeed);
        QFETCH(PrintGeometry::Outcome, outcome);
        QFETCH(int, columns);
        QFETCH(int, printLength);
        QFETCH(int, perColumn);
        QFETCH(int, printSpeed);
        QFETCH(double, minDistance);

        PrintParameter param;
        param.dpi = dpi;
        param.SyncIsEnable = encoder;
        param.encoderPPR = ppr;
        param.encoderDiameter = diameter;
        param.productionLineSpeed = lineSpeed;
        param.HMRautoPrintDelay = 0.0;
        const PrintParameter before = param;

        const PrintGeometry g = PrintGeometry::compute(width, param);
        QCOMPARE(g.outcome, outcome);
        QCOMPARE(g.printWidth, width);
        if (printLength >= 0)
            QCOMPARE(g.printLength, printLength);
        if (perColumn >= 0)
            QCOMPARE(encoder ? g.pulsesPerColumn : g.ticksPerColumn, perColumn);

        g.applyTo(param);
        if (outcome != PrintGeometry::Done) {
            // Nothing to print with these settings: the parameters stay as they were.
            QCOMPARE(param.printSpeed, before.printSpeed);
            QCOMPARE(param.HMRauto1, before.HMRauto1);
            QCOMPARE(param.HMRautoPrintDelay, before.HMRautoPrintDelay);
            return;
        }
        QCOMPARE(g.columns, columns);
        // QCOMPARE on doubles is fuzzy, so a computed 25.4 matches the literal.
        QCOMPARE(g.lengthMm, width / 300.0 * 12.7);
        QCOMPARE(param.printSpeed, printSpeed);
        QCOMPARE(param.HMRauto1, minDistance);
        QCOMPARE(param.HMRautoPrintDelay, minDistance);
    }

    void shouldRaiseOnlyDistancesBelowTheSmallestPrintDistance()
    {
        PrintParameter param;
        param.HMRautoPrintDelay = 10.0;
        param.forwardInterval = 40.0;
        param.reverseInterval = 600 / 300.0 * 12.7 + 4.0; // equal stays
        param.HMRrepeatInterval = 0.0;
        param.forwardDelay = 1.0;
        param.reverseDelay = 2.0;
        // Width 600 gives a minimum of 29.4. Distances below it (10 and 0) are raised, 40 and the
        // exactly equal reverse interval are kept, and the two delays are not distances, so they
        // are left as they were.
        PrintGeometry::compute(600, param).applyTo(param);
        QCOMPARE(param.HMRauto1, 29.4);
        QCOMPARE(param.HMRautoPrintDelay, 29.4);
        QCOMPARE(param.forwardInterval, 40.0);
        QCOMPARE(param.reverseInterval, 29.4);
        QCOMPARE(param.HMRrepeatInterval, 29.4);
        QCOMPARE(param.forwardDelay, 1.0);
        QCOMPARE(param.reverseDelay, 2.0);
    }

    void shouldDoNothingWithoutAScene()
    {
        TevraPrintCtrl ctrl;
        QCOMPARE(ctrl.scene(), nullptr);
        // The refresh timer runs even with no scene, once every 1000 ms.
        QVERIFY(ctrl.refreshTimer().isActive());
        QCOMPARE(ctrl.refreshTimer().interval(), 1000);
        const PrintParameter before = ctrl.m_param;
        ctrl.refreshDynamicItems();
        QCOMPARE(ctrl.calcPrintLength(), 0);
        QCOMPARE(ctrl.m_param.HMRauto1, before.HMRauto1);
        QCOMPARE(ctrl.m_param.printSpeed, before.printSpeed);
        // With no scene, the width cannot change, so only an update is needed.
        QVERIFY(ctrl.onlyUpdate());
        QSignalSpy refreshed(&ctrl.refreshTimer(), &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(!refreshed.isEmpty(), 10000); // one timer refresh
    }

    void shouldSwitchThePrintStateAfterSignalling()
    {
        TevraPrintCtrl ctrl;
        QSignalSpy started(&ctrl, &TevraPrintCtrl::printStart);
        QSignalSpy stopped(&ctrl, &TevraPrintCtrl::printStop);
        QList<int> seenStates;
        connect(&ctrl, &TevraPrintCtrl::printStart, this, [&] { seenStates << ctrl.m_printStatus; });
        connect(&ctrl, &TevraPrintCtrl::printStop, this, [&] { seenStates << ctrl.m_printStatus; });

        ctrl.startPrint();
        // A second start while already printing still emits printStart.
        ctrl.startPrint();
        QCOMPARE(started.count(), 2);
        QCOMPARE(ctrl.m_printStatus, 1);

        // Non-zero counters and a reverse phase make the reset done by stopPrint visible.
        forwardCount = 3;
        reverseCount = 2;
        isForwardPhase = false;
        ctrl.m_repeatCount = 4;
        ctrl.stopPrint();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(ctrl.m_printStatus, 0);
        QCOMPARE(int(forwardCount), 0);
        QCOMPARE(int(reverseCount), 0);
        QVERIFY(isForwardPhase);
        QCOMPARE(int(ctrl.m_repeatCount), 0);
        // Receivers still see the state before the switch.
        QCOMPARE(seenStates, QList<int>({ 0, 1, 1 }));
    }

    void shouldAlternateReciprocatingPhases()
    {
        // With two forward steps and one reverse step, the expected pattern repeats every 2 + 1 =
        // 3 calls.
        maxForward = 2;
        maxReverse = 1;
        QList<bool> steps;
        for (int i = 0; i < 6; ++i)
            steps << reciprocateStep();
        QCOMPARE(steps, QList<bool>({ true, false, false, true, false, false }));
    }

    void shouldGiveOppositeDirections_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("opposite");
        QTest::newRow("forward") << 0 << 1;
        QTest::newRow("reverse") << 1 << 0;
        QTest::newRow("inverse") << 2 << 3;
        QTest::newRow("reverse and inverse") << 3 << 2;
        // An unknown code is expected to map to 1, the same as forward.
        QTest::newRow("unknown") << 9 << 1;
    }

    void shouldGiveOppositeDirections()
    {
        QFETCH(int, code);
        QFETCH(int, opposite);
        QCOMPARE(int(oppositeDirection(uchar(code))), opposite);
    }

    void shouldCountRemainingPrints()
    {
        // The expected values match (units × 14000000 + rest) / per-print, for example (2 ×
        // 14000000 + 5500) / 1000 = 28005. A zero unit count or per-print count gives a null
        // string.
        QCOMPARE(calcRemainingTimes(2, 1000, 5500), QStringLiteral("28005"));
        QVERIFY(calcRemainingTimes(0, 1000, 5500).isNull());
        QVERIFY(calcRemainingTimes(2, 0, 5500).isNull());
        // 1000 × 14000000 exceeds 32 bits, and the result is expected to wrap to quint32 the same
        // way.
        QCOMPARE(calcRemainingTimes(1000, 1, 0), QString::number(quint32(quint64(1000) * 14000000)));

        TevraPrintCtrl ctrl;
        // With no counts set, the text is empty.
        QVERIFY(ctrl.remainingTimesText(1).isEmpty());
        ctrl.m_unitCounts[0] = 2;
        ctrl.m_perPrintCounts[0] = 1000;
        ctrl.m_restCounts[0] = 5500;
        ctrl.m_unitCounts[3] = 1;
        ctrl.m_perPrintCounts[3] = 14000000;
        QCOMPARE(ctrl.remainingTimesText(7), QStringLiteral("28005")); // reads cartridge 1
        QCOMPARE(ctrl.remainingTimesText(4), QStringLiteral("1"));
    }

    void shouldFindTheActivatedHeadWithTheLargestDelay()
    {
        TevraPrintCtrl ctrl;
        ctrl.m_param.HMRhead1PrintDelay = 5.0;
        ctrl.m_param.HMRhead2PrintDelay = 9.0;
        ctrl.m_param.HMRhead3PrintDelay = 20.0;
        // Only heads 1 and 2 are active, so head 3's larger delay of 20 is ignored and head 2 (9)
        // beats head 1 (5). With no head active, the result is 0.
        ctrl.m_param.printHeadActivatedFlag = 1 | 2;
        ctrl.findMaxDelayHead();
        QCOMPARE(ctrl.m_maxDelayHead, 2);
        ctrl.m_param.printHeadActivatedFlag = 0;
        ctrl.findMaxDelayHead();
        QCOMPARE(ctrl.m_maxDelayHead, 0);
    }

    void shouldQueueClosedPacketGroups()
    {
        PrintDataManager queue;
        QVERIFY(queue.isEmpty());
        QVERIFY(queue.takeGroup().isEmpty()); // nothing queued: an empty group

        queue.addPacket(QByteArray("\xA5\x01", 2), QByteArray("\x02\x03", 2), 0x02);
        // Each packet is stored in two built forms, and both are checked here.
        QCOMPARE(queue.lastPacket().first, QByteArray("\xA5\x12\x01", 3));
        QCOMPARE(queue.lastPacket().second, QByteArray("\xA5\x12\x01\x02\x03", 5));
        QVERIFY(queue.isEmpty()); // the open group does not count
        queue.closeGroup();
        queue.closeGroup(); // an empty group is not queued
        queue.addPacket(QByteArray("\x01", 1), QByteArray(), 0);
        queue.addPacket(QByteArray("\x02", 1), QByteArray(), 0);
        queue.closeGroup();

        // Groups come out in the order they were closed: first the one-packet group, then the
        // two-packet one.
        QCOMPARE(queue.takeGroup().size(), 1);
        QCOMPARE(queue.takeGroup().size(), 2);
        QVERIFY(queue.isEmpty());

        queue.addPacket(QByteArray("\x03", 1), QByteArray(), 0);
        queue.closeGroup();
        queue.addPacket(QByteArray("\x04", 1), QByteArray(), 0);
        // clear is expected to empty the queue but keep the packet added after the last close in
        // the open group.
        queue.clear();
        QVERIFY(queue.isEmpty());
        QCOMPARE(queue.openGroup().size(), 1);
    }

    void shouldCountZeroBits()
    {
        const QByteArray data("\x00\xFF\x0F", 3);
        QCOMPARE(countZeroBits(data, 3), quint64(12));
        QCOMPARE(countZeroBits(data, 2), quint64(6));
    }

    void shouldApplyTheGeometryOfTheScenesLabel_data()
    {
        QTest::addColumn<bool>("encoder");
        QTest::addColumn<int>("ppr");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<double>("lineSpeed");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("printLength");
        QTest::addColumn<int>("printSpeed");
        QTest::addColumn<double>("minDistance");
        QTest::addColumn<double>("lengthMm");
        QTest::addColumn<int>("pulsesPerColumn");
        QTest::addColumn<int>("ticksPerColumn");

        // The column timing the computation does not reach keeps its earlier value (99).
        QTest::newRow("line speed") << false << 0 << 0 << 30.0 << 600 << 600 << 8 << 29.4 << 25.4 << 99 << 4233;
        // The encoder row sets print speed 0 and pulses 3, while ticks keep the preset 99.
        QTest::newRow("encoder") << true << 2500 << 50 << 30.0 << 539 << 539 << 0 << 29.4 << 25.4 << 3 << 99;
        QTest::newRow("encoder too coarse: length of the first step")
            << true << 500 << 150 << 30.0 << 0 << 601 << 17 << 50.0 << 25.4 << 0 << 99;
        // With a zero line speed nothing is computed: length, speed and distances keep their
        // earlier values.
        QTest::newRow("zero line speed: nothing changes")
            << false << 0 << 0 << 0.0 << 0 << 0 << 17 << 50.0 << 0.0 << 99 << 99;
    }

    void shouldApplyTheGeometryOfTheScenesLabel()
    {
        QFETCH(bool, encoder);
        QFETCH(int, ppr);
        QFETCH(int, diameter);
        QFETCH(double, lineSpeed);
        QFETCH(int, result);
        QFETCH(int, printLength);
        QFETCH(int, printSpeed);
        QFETCH(double, minDistance);
        QFETCH(double, lengthMm);
        QFETCH(int, pulsesPerColumn);
        QFETCH(int, ticksPerColumn);

        GraphicsScene scene;
        // QRect with corner points is inclusive, so the label is 3000 x 1200.
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        auto *box = new QGraphicsRectItem(0, 0, 580, 100); // print width 600: one inch at 600 dpi
        box->setPen(Qt::NoPen);
        scene.addItem(box);

        TevraPrintCtrl ctrl;
        QVERIFY(ctrl.setScene(&scene));
        ctrl.m_param.dpi = Dpi600;
        ctrl.m_param.printSpeed = 17;
        ctrl.m_param.SyncIsEnable = encoder;
        ctrl.m_param.encoderPPR = ppr;
        ctrl.m_param.encoderDiameter = diameter;
        ctrl.m_param.productionLineSpeed = lineSpeed;
        ctrl.m_param.HMRautoPrintDelay = 10.0;
        ctrl.m_param.HMRrepeatInterval = 40.0;
        // Preset to 99, so the test can tell which timing the computation wrote.
        ctrl.m_pulsesPerColumn = 99;
        ctrl.m_ticksPerColumn = 99;

        QCOMPARE(ctrl.calcPrintLength(), result);
        QCOMPARE(ctrl.m_printLengthMm, lengthMm);
        QCOMPARE(ctrl.m_pulsesPerColumn, pulsesPerColumn);
        QCOMPARE(ctrl.m_ticksPerColumn, ticksPerColumn);
        QCOMPARE(ctrl.m_printWidth, 600);
        QCOMPARE(ctrl.m_printlength, printLength);
        QCOMPARE(ctrl.m_param.printSpeed, printSpeed);
        QCOMPARE(ctrl.m_param.HMRauto1, minDistance);
        // The auto-print delay is raised to 29.4 only when a length was computed. The repeat
        // interval of 40 already exceeds 29.4, so it stays.
        QCOMPARE(ctrl.m_param.HMRautoPrintDelay, result ? 29.4 : 10.0);
        QCOMPARE(ctrl.m_param.HMRrepeatInterval, 40.0);
    }

    void shouldRefreshDatesButNotSerialNumbers()
    {
        // A fixed clock makes the expected time text exact.
        SystemClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        auto *date = new GraphicsTimeItem;
        date->setTimeFormat(QStringLiteral("hh:mm:ss"));
        date->setData(DataKeyItemID, QStringLiteral("Time0"));
        scene.addItem(date);
        Counter counter;
        auto *serial = new GraphicsSerialNumberItem(&counter);
        serial->setData(DataKeyItemID, QStringLiteral("SN0"));
        serial->setPos(0, 400);
        scene.addItem(serial);
        auto *barcode = new BarcodeItem;
        barcode->m_isInnerData = true;
        barcode->m_innerDataItemIDs = QStringList { QStringLiteral("Time0") };
        scene.addItem(barcode);

        TevraPrintCtrl ctrl;
        ctrl.setScene(&scene);
        const QString serialText = serial->toPlainText();
        counter.CurValue = 42; // no signal: only an explicit refresh would show it

        // The refresh is checked both while stopped and while printing.
        for (int state : { 0, 1 }) {
            ctrl.setPrintStatus(state);
            // The clock moves one second before the wait, so the new text can only come from a
            // refresh after this point.
            const QDateTime next = SystemClock::now().addSecs(1);
            SystemClock::setFixed(next);
            // The controller's own timer refreshes the label once a second.
            QTRY_COMPARE_WITH_TIMEOUT(date->toPlainText(), next.toString(QStringLiteral("hh:mm:ss")), 10000);
            // The barcode takes its text from the item with ID Time0, so it must follow the date.
            QCOMPARE(barcode->displayText(), date->toPlainText());
            // Timer refreshes leave serial numbers alone even though the counter changed.
            QCOMPARE(serial->toPlainText(), serialText);
        }
        QCOMPARE(int(date->printHeadMask()), 1);
    }

    void shouldAskForARestartWhenTheWidthChanges()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        auto *box = new QGraphicsRectItem(0, 0, 580, 100);
        box->setPen(Qt::NoPen);
        scene.addItem(box);
        TevraPrintCtrl ctrl;
        ctrl.setScene(&scene);
        // The 580-wide box gives print width 600, as in shouldApplyTheGeometryOfTheScenesLabel.
        QCOMPARE(ctrl.calcPrintLength(), 600);

        // With the width unchanged, an update suffices and no restart is flagged.
        QVERIFY(ctrl.onlyUpdate());
        QCOMPARE(ctrl.m_needRestart, 0);
        // Widening the box to 1180 gives width 1200. onlyUpdate then reports false, flags a
        // restart and stores the new print length.
        box->setRect(0, 0, 1180, 100);
        QVERIFY(!ctrl.onlyUpdate());
        QCOMPARE(ctrl.m_needRestart, 1);
        QCOMPARE(ctrl.m_printlength, 1200);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestTevraPrintCtrl)
#include "tst_tevraprintctrl.moc"
