#include "graphicsscene.h"
#include "graphicsview.h"
#include "latershot.h"
#include "qtcornerbox.h"
#include "qtrulebar.h"
#include "testenvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

class TestGraphicsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env.reset(new TestEnvironment); }

    void shouldZoomInFixedSteps_data()
    {
        QTest::addColumn<QString>("steps"); // i zoomIn, o zoomOut, r zoomReset
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("netSteps"); // resulting scale is 1.2 ^ netSteps

        QTest::newRow("six in stop at 15") << "iiiiii" << 15 << 5;
        QTest::newRow("six out stop at 5") << "oooooo" << 5 << -5;
        QTest::newRow("reset from 13") << "iiir" << 10 << 0;
        QTest::newRow("reset from 7") << "ooor" << 10 << 0;
        QTest::newRow("reset from 10") << "r" << 10 << 0;
        QTest::newRow("in after out") << "oooi" << 8 << -2;
    }

    void shouldZoomInFixedSteps()
    {
        QFETCH(QString, steps);
        QFETCH(int, level);
        QFETCH(int, netSteps);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        view.resize(400, 300);
        for (QChar step : steps) {
            if (step == 'i')
                view.zoomIn();
            else if (step == 'o')
                view.zoomOut();
            else
                view.zoomReset();
        }
        QCOMPARE(view.zoomLevel(), level);
        QVERIFY(std::fabs(view.transform().m11() - std::pow(1.2, netSteps)) < 1e-9);
        QVERIFY(std::fabs(view.transform().m22() - std::pow(1.2, netSteps)) < 1e-9);
    }

    void shouldKeepRulerRangeInStepWithZoom()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.updateRulers();
        const double before = view.horizontalRuler()->maxSize();
        QVERIFY(before > 0);
        view.zoomIn();
        QVERIFY(std::fabs(view.horizontalRuler()->maxSize() * 1.2 - before) < 1.0);
        view.restoreTransform();
        QCOMPARE(view.transform(), QTransform());
        QCOMPARE(view.zoomLevel(), 11);
    }

    void shouldLayOutRulersAroundTheViewport()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.horizontalRuler()->geometry(), QRect(16, 0, 383, 16));
        QCOMPARE(view.verticalRuler()->geometry(), QRect(0, 16, 16, 283));
        QCOMPARE(view.viewport()->geometry(), QRect(15, 15, 385, 285));

        // Hidden rulers give their room back at the next resize.
        view.setRulersVisible(false);
        QVERIFY(!view.horizontalRuler()->isVisible() && !view.verticalRuler()->isVisible());
        QVERIFY(!view.cornerBox()->isVisible());
        view.resize(500, 300);
        QTRY_COMPARE(view.viewport()->geometry(), QRect(0, 0, 500, 300));
    }

    void shouldEmitPressedPosAfterHold_data()
    {
        QTest::addColumn<QString>("gesture"); // what happens after the press, before 400 ms
        QTest::addColumn<int>("emitted");

        QTest::newRow("held") << "" << 1;
        QTest::newRow("moved") << "move" << 0;
        QTest::newRow("released") << "release" << 0;
    }

    void shouldEmitPressedPosAfterHold()
    {
        QFETCH(QString, gesture);
        QFETCH(int, emitted);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy spy(&view, &GraphicsView::pressedPos);
        QWidget *viewport = view.viewport();

        // A move (a drag on the touch screen) before the press sets the reported position.
        const QPoint before(50, 60);
        QMouseEvent hover(
            QEvent::MouseMove, before, viewport->mapToGlobal(before), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &hover);

        const QPoint at(100, 100);
        QMouseEvent press(
            QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        if (gesture == "move") {
            QMouseEvent move(QEvent::MouseMove, at + QPoint(5, 0), viewport->mapToGlobal(at + QPoint(5, 0)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        } else if (gesture == "release") {
            QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
            QApplication::sendEvent(viewport, &release);
        }
        // Due after the hold: once it has run out, a hold still running has run out too, however slow the machine.
        QVERIFY(LaterShot(600).wait());
        QCOMPARE(spy.count(), emitted);
        if (emitted)
            QCOMPARE(spy.first().first().toPoint(), viewport->mapToGlobal(before) + QPoint(16, 16));
    }

    void shouldDrawBandLinesAndShadeInactiveHeads_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QList<int>>("greyBands"); // bands (1..4) shaded grey

        QTest::newRow("one head") << 1 << QList<int> { 2, 3, 4 };
        QTest::newRow("two heads") << 3 << QList<int> { 3, 4 };
        QTest::newRow("three heads") << 7 << QList<int> { 4 };
        QTest::newRow("four heads") << 15 << QList<int> {};
        QTest::newRow("mask 0 shades nothing") << 0 << QList<int> {};
        QTest::newRow("mask 2 shades nothing") << 2 << QList<int> {};
    }

    void shouldDrawBandLinesAndShadeInactiveHeads()
    {
        QFETCH(int, mask);
        QFETCH(QList<int>, greyBands);

        const QImage image = grabLabel(quint8(mask), QRectF(0, 0, 3000, 1200), 0.5);
        // A narrow label at full size, to see its last column.
        const QImage narrow = grabLabel(quint8(mask), QRectF(0, 0, 100, 1200), 1);
        const QColor grey(220, 220, 220);
        for (int band = 1; band <= 4; ++band) {
            // Middle of the band, halfway along the label (the view shows it at half size), and in the narrow
            // label's first and last column: the shading spans the label's whole width.
            const QColor expected = greyBands.contains(band) ? grey : QColor(Qt::white);
            QCOMPARE(image.pixelColor(750, (band - 1) * 150 + 75), expected);
            QCOMPARE(narrow.pixelColor(0, (band - 1) * 300 + 150), expected);
            QCOMPARE(narrow.pixelColor(99, (band - 1) * 300 + 150), expected);
        }
        // The lower edges of the bands left unshaded carry the red dashed line.
        const int firstGrey = greyBands.isEmpty() ? 5 : greyBands.first();
        for (int band = 1; band < firstGrey; ++band)
            QVERIFY2(rowHasRed(image, band * 150 - 1) || rowHasRed(image, band * 150),
                qPrintable(QString("no band line under band %1").arg(band)));
    }

    // A label file can stretch a text past the int range: the main window shows such a label's start with its
    // bands as for any other.
    void shouldDrawTheBandsOfALabelLongerThanTheIntRange()
    {
        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        view.setRulersVisible(false);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.scale(0.5, 0.5);
        view.resize(1500, 600);
        view.setSceneRect(0, 0, 3e9, 1200);
        view.setPrintHeadMask(3);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.viewport()->grab().toImage();
        const QColor grey(220, 220, 220);
        QCOMPARE(image.pixelColor(750, 75), QColor(Qt::white));
        QCOMPARE(image.pixelColor(750, 375), grey);
        QCOMPARE(image.pixelColor(750, 525), grey);
        for (int band = 1; band <= 2; ++band)
            QVERIFY2(rowHasRed(image, band * 150 - 1) || rowHasRed(image, band * 150),
                qPrintable(QString("no band line under band %1").arg(band)));
    }

    // Only a label file holds a stretch of 0: the text is squashed to nothing. With the other stretch at its largest
    // in the largest font, Qt still asked the font library for glyphs it cannot make, and crashed drawing them.
    void shouldDrawATextSquashedToNothing_data()
    {
        QTest::addColumn<QByteArray>("stretches");
        QTest::addColumn<qreal>("scale");

        const QByteArray high = R"("TextHorizontalScale": 0, "TextVerticalScale": 1000)";
        const QByteArray wide = R"("TextHorizontalScale": 1000, "TextVerticalScale": 0)";
        QTest::newRow("high, two heads") << high << 245 / 600.0; // the main window's scale
        QTest::newRow("high, four heads") << high << 245 / 1200.0;
        QTest::newRow("high, full size") << high << 1.0;
        QTest::newRow("wide, two heads") << wide << 245 / 600.0;
        QTest::newRow("wide, full size") << wide << 1.0;
    }

    void shouldDrawATextSquashedToNothing()
    {
        QFETCH(QByteArray, stretches);
        QFETCH(qreal, scale);

        m_env->writeFile("Spray/squashed.spr",
            R"({"TextItemInfo": [{"TextContent": "WMmw%&8B@", "TextFont": "DejaVu Sans,-1,3000,5,50,0,0,0,0,0", )"
                + stretches + "}]}");
        // Shown as the main window shows its label.
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        GraphicsView view;
        view.setScene(&scene);
        view.setRulersVisible(false);
        view.resize(1000, 250);
        QVERIFY(view.loadSprFile("Spray/squashed.spr"));
        view.scale(scale, scale);
        view.setSceneRect(0, 0, scene.itemsBoundingRect().right(), 1200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(qGray(image.pixel(x, y)) > 100 || qRed(image.pixel(x, y)) > 200); // nothing dark but band lines
    }

    void shouldLabelRulerInItsUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("units 2000") << 0 << 2000.0 << "2k";
        QTest::newRow("units 3000") << 0 << 3000.0 << "3k";
        QTest::newRow("units 2500") << 0 << 2500.0 << "2500";
        QTest::newRow("units 1000") << 0 << 1000.0 << "1000";
        QTest::newRow("units -4000") << 0 << -4000.0 << "-4k";
        QTest::newRow("units fraction") << 0 << 12.7 << "12";
        QTest::newRow("unit 1") << 1 << 600.0 << "2.0";
        QTest::newRow("unit 2") << 2 << 236.0 << "10.0";
    }

    void shouldLabelRulerInItsUnit()
    {
        QFETCH(int, unit);
        QFETCH(double, value);
        QFETCH(QString, text);

        GraphicsView view;
        view.setRulerUnit(unit);
        QCOMPARE(view.horizontalRuler()->labelText(value), text);
        QCOMPARE(view.verticalRuler()->labelText(value), text);
    }

    void shouldPaintRulerTicksOnlyForARange()
    {
        GraphicsView view;
        QtRuleBar *ruler = view.horizontalRuler();
        ruler->resize(300, 16);

        ruler->setRange(0, 0, 0);
        const QImage empty = ruler->grab().toImage();
        ruler->setRange(0, 3000, 3000);
        const QImage ticked = ruler->grab().toImage();
        // Only the top rows of an empty ruler hold nothing but background (the cursor mark sits at x = 0).
        QCOMPARE(darkPixels(empty, 1, 10), 0);
        QVERIFY(darkPixels(ticked, 1, 10) > 0);
    }

    void shouldSpaceRulerTicksByScale_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("fineFrom"); // ticks at least 4 long: first pixel and spacing
        QTest::addColumn<int>("fine");
        QTest::addColumn<int>("mediumFrom"); // ticks at least 7 long
        QTest::addColumn<int>("medium");

        // 0.2 px per unit: major ticks every 1000 units, ticks of 4 and 7 pixels every 100 and 200 units.
        QTest::newRow("1000 unit spacing") << 0.0 << 1500.0 << 0 << 20 << 0 << 40;
        // 0.5 px per unit: major ticks every 300 units; a tick at 30 sits at 11.5 px, rounded up to 12.
        QTest::newRow("300 unit spacing, halves up") << 7.0 << 607.0 << 12 << 15 << 27 << 30;
    }

    void shouldSpaceRulerTicksByScale()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, fineFrom);
        QFETCH(int, fine);
        QFETCH(int, mediumFrom);
        QFETCH(int, medium);

        QtRuleBar ruler(QtRuleBar::Horizontal, nullptr, nullptr);
        ruler.resize(300, 16);
        ruler.setRange(lower, upper, upper - lower);
        const QImage image = ruler.grab().toImage();

        // Below the labels: row 13 crosses every tick at least 4 long, row 11 those at least 7 long.
        const auto darkColumns = [&image](int y) {
            QList<int> columns;
            for (int x = 1; x < image.width(); ++x) // the cursor mark sits at x = 0
                if (qGray(image.pixel(x, y)) < 128)
                    columns.append(x);
            return columns;
        };
        const auto every = [](int from, int step) {
            QList<int> columns;
            for (int x = from; x < 300; x += step)
                if (x > 0)
                    columns.append(x);
            return columns;
        };
        QCOMPARE(darkColumns(13), every(fineFrom, fine));
        QCOMPARE(darkColumns(11), every(mediumFrom, medium));
    }

    void shouldBackRulersOnlyAlongTheScene_data()
    {
        QTest::addColumn<bool>("clip");
        QTest::newRow("whole ruler") << false;
        QTest::newRow("clipped to the scene") << true;
    }

    void shouldBackRulersOnlyAlongTheScene()
    {
        QFETCH(bool, clip);

        // A scene much smaller than the view, centred in it: below and right of the rulers.
        GraphicsScene scene;
        scene.setSceneRect(0, 0, 300, 200);
        GraphicsView view;
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, QColor(0, 128, 0));
        view.setPalette(palette);
        view.setScene(&scene);
        view.setRulersClipToScene(clip);
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QRect span = view.mapFromScene(scene.sceneRect()).boundingRect();
        const QImage top = view.horizontalRuler()->grab().toImage();
        const QImage left = view.verticalRuler()->grab().toImage();
        // A line along each ruler, clear of the tick marks at its inner edge.
        QVector<QColor> topLine, leftLine;
        for (int x = 0; x < top.width(); ++x)
            topLine.append(top.pixelColor(x, 1));
        for (int y = 0; y < left.height(); ++y)
            leftLine.append(left.pixelColor(1, y));

        const auto whiteShare = [](const QVector<QColor> &line, int from, int to) {
            int white = 0;
            for (int i = from; i < to; ++i)
                white += line.at(i) == QColor(Qt::white) ? 1 : 0;
            return double(white) / (to - from);
        };
        // Over the scene's span the ruler is backed white in both modes.
        QVERIFY(whiteShare(topLine, span.left() + 5, span.right() - 5) > 0.5);
        QVERIFY(whiteShare(leftLine, span.top() + 5, span.bottom() - 5) > 0.5);
        // Beyond it, only without clipping.
        const double before = whiteShare(topLine, 0, span.left() - 5);
        const double above = whiteShare(leftLine, 0, span.top() - 5);
        QCOMPARE(before > 0.5, !clip);
        QCOMPARE(above > 0.5, !clip);
    }

private:
    QImage grabLabel(quint8 mask, const QRectF &sceneRect, qreal scale)
    {
        GraphicsScene scene;
        scene.setSceneRect(sceneRect);
        GraphicsView view;
        view.setScene(&scene);
        view.setRulersVisible(false);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.scale(scale, scale);
        view.resize((sceneRect.size() * scale).toSize());
        view.setPrintHeadMask(mask);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return QImage();
        return view.viewport()->grab().toImage();
    }

    static bool rowHasRed(const QImage &image, int y)
    {
        for (int x = 1; x < image.width() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
        return false;
    }

    static int darkPixels(const QImage &image, int fromX, int rows)
    {
        int count = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = fromX; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }

    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestGraphicsView)
#include "tst_graphicsview.moc"
