/*
 * Checks how PrintHeadBand turns a vertical extent into a bit mask of print head bands, with bit 0
 * as the top band up to bit 3. The mask is taken first from a bare rect and then from an item's
 * scene rect.
 */
#include "itemtypes.h"
#include "printheadband.h"
#include "testenvironment.h"

#include <QGraphicsRectItem>
#include <QTest>

class TestPrintHeadBand : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the band edges. 300 still belongs to band 1 and 301 starts band 2. Fractions
    // are truncated, so 299.9 to 300.9 stays in band 1. A rect lying wholly below the label maps
    // to band 1.
    void shouldMapRectToHeadBands_data()
    {
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<int>("mask");

        QTest::newRow("inside band 1") << 10.0 << 290.0 << 1;
        QTest::newRow("band 1 to 2") << 0.0 << 450.0 << 3;
        QTest::newRow("band 1 to 3") << 250.0 << 650.0 << 7;
        QTest::newRow("band 1 past the label") << 100.0 << 1300.0 << 15;
        QTest::newRow("negative top") << -50.0 << 100.0 << 1;
        QTest::newRow("top exactly 300") << 300.0 << 500.0 << 3;
        QTest::newRow("inside band 2") << 301.0 << 599.0 << 2;
        QTest::newRow("band 2 to 3") << 400.0 << 700.0 << 6;
        QTest::newRow("band 2 to 4") << 400.0 << 1000.0 << 14;
        QTest::newRow("inside band 3") << 601.0 << 900.0 << 4;
        QTest::newRow("band 3 to 4") << 700.0 << 1100.0 << 12;
        QTest::newRow("band 4 past the label") << 901.0 << 1300.0 << 8;
        QTest::newRow("below the label") << 1250.0 << 1300.0 << 1;
        QTest::newRow("fractions truncated") << 299.9 << 300.9 << 1;
    }

    void shouldMapRectToHeadBands()
    {
        QFETCH(qreal, top);
        QFETCH(qreal, bottom);
        QFETCH(int, mask);
        QCOMPARE(int(PrintHeadBand::maskForRect(QRectF(0, top, 100, bottom - top))), mask);
    }

    void shouldUseTheItemsSceneRect()
    {
        // The 100-high rect placed at y 550 spans 550 to 650, which is bands 2 and 3 (mask 6).
        // Scaled by 0.5 it spans 550 to 600 and touches only band 2.
        QGraphicsRectItem item(0, 0, 100, 100);
        item.setPos(0, 550);
        QCOMPARE(int(PrintHeadBand::maskForItem(&item)), 6);
        item.setScale(0.5);
        QCOMPARE(int(PrintHeadBand::maskForItem(&item)), 2);
    }
};

QTEST_MAIN(TestPrintHeadBand)
#include "tst_printheadband.moc"
