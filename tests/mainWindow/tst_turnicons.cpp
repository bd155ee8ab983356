#include "startup.h"

#include <QImage>
#include <QtMath>
#include <QtTest>

#include <cmath>

namespace {

// Which way the circular arrow of a turn icon points. The arc leaves one gap; its head is the heavy end beside the
// gap and points into it, so the arrow runs from its head's side of the gap to the other.
bool pointsClockwise(const QImage &icon)
{
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    const int bins = 72; // 5 degrees each, counted clockwise on the screen
    QVector<int> ink(bins, 0);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const qreal inner = image.width() * 0.2;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
            if (qAlpha(image.pixel(x, y)) < 128 || std::hypot(d.x(), d.y()) < inner)
                continue;
            const qreal angle = qRadiansToDegrees(qAtan2(d.y(), d.x())) + 360;
            ++ink[int(angle / 5) % bins];
        }
    }
    // The longest run of empty bins, round the circle.
    int gapStart = -1;
    int gapLength = 0;
    for (int start = 0; start < bins; ++start) {
        int length = 0;
        while (length < bins && ink[(start + length) % bins] == 0)
            ++length;
        if (length > gapLength) {
            gapStart = start;
            gapLength = length;
        }
    }
    if (gapStart < 0 || gapLength == bins)
        return false;
    int before = 0; // the 45 degrees counter-clockwise of the gap
    int after = 0; // the 45 degrees clockwise of it
    for (int i = 1; i <= 9; ++i) {
        before += ink[(gapStart - i + bins) % bins];
        after += ink[(gapStart + gapLength - 1 + i) % bins];
    }
    return before > after;
}

} // namespace

class TestTurnIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initApplicationResources(); }

    void shouldPointTheWayTheirButtonTurns_data();
    void shouldPointTheWayTheirButtonTurns();
};

void TestTurnIcons::shouldPointTheWayTheirButtonTurns_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("clockwise");
    // Turning left takes a degree off the item's rotation: counter-clockwise on the screen.
    QTest::newRow("turn left") << ":/image/turnLeft.png" << false;
    QTest::newRow("turn right") << ":/image/turnRight.png" << true;
}

void TestTurnIcons::shouldPointTheWayTheirButtonTurns()
{
    QFETCH(QString, icon);
    QFETCH(bool, clockwise);
    const QImage image(icon);
    QVERIFY(!image.isNull());

    QCOMPARE(pointsClockwise(image), clockwise);
    QCOMPARE(pointsClockwise(image.mirrored(true, false)), !clockwise);
}

QTEST_GUILESS_MAIN(TestTurnIcons)
#include "tst_turnicons.moc"
