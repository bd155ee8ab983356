/*
 * Tests the text item a label scene holds: its defaults, scaling by stretch, the print head band
 * mask, font size steps, font settings kept across a change of family, the width kept free for
 * digits, painting, rendering to a pixmap, and reading and writing its JSON label object.
 * initTestCase creates one TestEnvironment, and it lives until the test object goes. Two helpers
 * paint an item into a white image under a chosen style state and count pure blue pixels, which
 * tells the selection frame apart from the black text. Data-driven tests feed odd JSON values and
 * font strings to readItemJson and check what the item then holds.
 */
#include "graphicstextitem.h"
#include "itemtypes.h"
#include "testenvironment.h"

#include <QFontInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionGraphicsItem>
#include <QTest>

namespace {
// Counts pixels of the pure blue the selection frame is drawn with.
int bluePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 255))
                ++count;
    return count;
}

// Paints the item's bounding rectangle into a white RGB32 image two pixels larger each way, so a
// frame drawn on the rectangle's edge still falls inside the image; the state chooses between
// selected, focused and plain painting.
QImage paintItem(GraphicsTextAbstract &item, QStyle::State state)
{
    const QRectF rect = item.boundingRect();
    QImage image(rect.size().toSize() + QSize(2, 2), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.state = state;
    option.exposedRect = rect;
    item.paint(&painter, &option, nullptr);
    return image;
}
} // namespace

class TestTextItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env.reset(new TestEnvironment); }

    void shouldStartWithDefaults()
    {
        GraphicsTextItem item;
        QCOMPARE(item.type(), int(TextItemType));
        // Checks the raw number as well as the enum, so a change to the value of TextItemType
        // fails here too.
        QCOMPARE(item.type(), 65537);
        QCOMPARE(item.toPlainText(), QStringLiteral("Input Text"));
        // The stored copy of the text must match the shown text from the start.
        QCOMPARE(item.m_storedText, QStringLiteral("Input Text"));
        QCOMPARE(item.font().family(), QStringLiteral("SimHei"));
        QCOMPARE(item.fontPixelSize(), 150);
        QVERIFY(!item.font().bold());
        QVERIFY(!item.font().italic());
        QVERIFY(!item.font().underline());
        // A scale of 10 means no stretch; the item's transform is identity at these values.
        QCOMPARE(item.horizontalScale(), 10.0);
        QCOMPARE(item.verticalScale(), 10.0);
        QVERIFY(item.transform().isIdentity());
        QCOMPARE(int(item.printHeadMask()), 0);
        QCOMPARE(item.maxDigitWidth(), 0);
        const QGraphicsItem::GraphicsItemFlags flags = item.flags();
        QVERIFY(flags & QGraphicsItem::ItemIsMovable);
        QVERIFY(flags & QGraphicsItem::ItemIsSelectable);
        QVERIFY(flags & QGraphicsItem::ItemSendsGeometryChanges);
    }

    void shouldReplaceTransformWhenStretchedAndKeepRotationOnReset()
    {
        GraphicsTextItem item;
        item.setRotation(30);
        item.setHorizontalScale(20);
        item.setVerticalScale(5);
        // Scale values are tenths of the transform factor: 20 gives 2.0 and 5 gives 0.5, and the
        // rotation of 30 stays out of the transform.
        QCOMPARE(item.transform(), QTransform::fromScale(2.0, 0.5));
        item.setHorizontalScale(30); // replaces, does not combine
        QCOMPARE(item.transform(), QTransform::fromScale(3.0, 0.5));

        // Resetting scale clears only the stretch; rotation is kept on the item, not in its
        // transform.
        item.resetScale();
        QVERIFY(item.transform().isIdentity());
        QCOMPARE(item.horizontalScale(), 10.0);
        QCOMPARE(item.verticalScale(), 10.0);
        QCOMPARE(item.rotation(), 30.0);
    }

    void shouldCoverMoreBandsWhenStretchedDownwards()
    {
        GraphicsTextItem item;
        item.setFontPixelSize(10);
        item.setPos(0, 250);
        const qreal height = item.boundingRect().height();
        // At pixel size 10, placed at y 250, the item is less than 50 tall and lies in the first
        // band only, so the mask is 1.
        QVERIFY(height < 50);
        item.updatePrintHeadMask();
        QCOMPARE(int(item.printHeadMask()), 1);

        // Stretch until the item reaches past y 300 into band 2.
        item.setVerticalScale(10.0 * 100 / height);
        item.updatePrintHeadMask();
        QCOMPARE(int(item.printHeadMask()), 3);
    }

    void shouldRecordRequestedSizeWhenToolkitRefusesIt()
    {
        GraphicsTextItem item;
        item.setFontPixelSize(2);
        // Stepping down from 2 asks for 0, which a QFont won't take as a pixel size; the shown
        // size stays 2 while the stored size records the 0.
        item.decreaseFontSize();
        QCOMPARE(item.fontPixelSize(), 2);
        QCOMPARE(item.storedPixelSize(), 0);
        item.increaseFontSize();
        // Increase steps from the shown size, 2 + 2 = 4, not from the stored 0.
        QCOMPARE(item.fontPixelSize(), 4);
    }

    void shouldApplyRememberedSettingsToNewFamily()
    {
        GraphicsTextItem item;
        QJsonObject obj;
        QFont stored(QStringLiteral("Arial"));
        stored.setPixelSize(40);
        obj.insert(QStringLiteral("TextFont"), stored.toString());
        obj.insert(QStringLiteral("TextFontSpace"), 7);
        QVERIFY(item.readItemJson(obj));
        QCOMPARE(item.fontPixelSize(), 40);
        QCOMPARE(item.font().letterSpacing(), 7.0);

        // The reader left the remembered values at the constructor's 150 and 0.
        item.setItemFont(QFont(QStringLiteral("Courier")));
        QCOMPARE(item.font().family(), QStringLiteral("Courier"));
        QCOMPARE(item.fontPixelSize(), 150);
        QCOMPARE(item.font().letterSpacing(), 0.0);

        item.setBold(true);
        item.setItalic(true);
        item.setUnderline(true);
        item.setLetterSpacing(3);
        item.setFontPixelSize(60);
        // Bold, italic, underline, absolute letter spacing and pixel size set on one family are
        // carried onto the new family; 75 is QFont::Bold's weight.
        item.setItemFont(QFont(QStringLiteral("Arial")));
        QCOMPARE(item.font().weight(), 75);
        QCOMPARE(item.font().style(), QFont::StyleItalic);
        QVERIFY(item.font().underline());
        QCOMPARE(item.font().letterSpacingType(), QFont::AbsoluteSpacing);
        QCOMPARE(item.font().letterSpacing(), 3.0);
        QCOMPARE(item.fontPixelSize(), 60);
    }

    void shouldReserveWidthForWidestDigitsBeforeStretch()
    {
        GraphicsTextItem item;
        item.setPlainText(QStringLiteral("iiiii"));
        item.updateDigitWidth();
        QVERIFY(item.maxDigitWidth() > 0);
        const int reserve = item.textGrowthReserve();
        // Room for five of the widest digit plus 8 pixels, less the current width rounded to whole
        // pixels, and never below 0. For example, a digit width of 80 and a text width of 200 give
        // 400 + 8 - 200 = 208.
        const int expected = item.maxDigitWidth() * 5 + 8 - int(item.boundingRect().width() + 0.5);
        QCOMPARE(reserve, qMax(0, expected));
        QVERIFY(reserve > 0);

        item.setHorizontalScale(30);
        // The reserve is taken from the unscaled bounding rectangle, so stretching to 30 does not
        // change it.
        QCOMPARE(item.textGrowthReserve(), reserve);

        item.setPlainText(QStringLiteral("WWWWWWWWWW"));
        // Ten wide letters already need more than the digit room, so the result is clamped to 0.
        QCOMPARE(item.textGrowthReserve(), 0);
    }

    void shouldNotChangeTextOnRefresh()
    {
        GraphicsTextItem item;
        item.setPlainText(QStringLiteral("Lot 12"));
        // Refreshing a plain text item keeps its text and still fills in the widest digit width.
        item.refreshItemText();
        QCOMPARE(item.toPlainText(), QStringLiteral("Lot 12"));
        QVERIFY(item.maxDigitWidth() > 0);
    }

    void shouldPaintBlueFrameOnlyWhenSelected()
    {
        GraphicsTextItem item;
        item.setFontPixelSize(20);
        const QImage selected = paintItem(item, QStyle::State_Selected | QStyle::State_HasFocus);
        const QImage plain = paintItem(item, QStyle::State_None);
        QCOMPARE(bluePixels(plain), 0);
        const int framePixels = bluePixels(selected);
        const QSize size = item.boundingRect().size().toSize();
        // The lower bound width + height holds for any frame drawn around the rectangle; the count
        // is printed when it fails.
        QVERIFY2(framePixels >= size.width() + size.height(), qPrintable(QString::number(framePixels)));
        // The toolkit's own dashed focus and selection outline is never drawn.
        QCOMPARE(paintItem(item, QStyle::State_HasFocus), plain);
    }

    void shouldRenderOnWhiteWithoutFrame()
    {
        GraphicsTextItem item;
        item.setFontPixelSize(20);
        item.setSelected(true);
        const QPixmap pixmap = item.renderToPixmap();
        // The pixmap is the bounding rectangle rounded, without the two-pixel margin paintItem
        // adds.
        QCOMPARE(pixmap.size(), QSize(qRound(item.boundingRect().width()), qRound(item.boundingRect().height())));
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        // Even though the item is selected, the render has a white background and no blue frame.
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(bluePixels(image), 0);
        bool hasInk = false;
        for (int y = 0; y < image.height() && !hasInk; ++y)
            for (int x = 0; x < image.width() && !hasInk; ++x)
                hasInk = qGray(image.pixel(x, y)) < 128;
        QVERIFY(hasInk);
    }

    void shouldRoundTripThroughLabelObject()
    {
        QGraphicsScene scene;
        auto *item = new GraphicsTextItem;
        scene.addItem(item);
        item->setPlainText(QStringLiteral("Batch 7"));
        item->setPos(120.8, 340.2);
        item->setZValue(3);
        item->setRotation(15);
        item->setData(DataKeyItemID, QStringLiteral("Text4"));
        item->setData(DataKeyIsExtern, true);
        item->setFontPixelSize(48);
        item->setLetterSpacing(5);
        item->setBold(true);
        item->setUnderline(true);
        item->setHorizontalScale(15);
        item->setVerticalScale(7.5);

        QJsonObject obj;
        QVERIFY(item->writeItemJson(obj));
        // Positions are written as whole numbers with the fraction dropped: 120.8 becomes 120 and
        // 340.2 becomes 340.
        QCOMPARE(obj.value("TextAtX"), QJsonValue(120));
        QCOMPARE(obj.value("TextAtY"), QJsonValue(340));
        QCOMPARE(obj.value("TextAtZ"), QJsonValue(3));
        QCOMPARE(obj.value("TextIsItalic"), QJsonValue(false));
        QCOMPARE(obj.value("TextFont").toString(), item->font().toString());
        // The object holds exactly 14 keys; a new or missing key changes this count.
        QCOMPARE(obj.size(), 14);

        // Through the file's text form, as a label file carries it.
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(obj).toJson()).object();
        GraphicsTextItem copy;
        QVERIFY(copy.readItemJson(reread));
        QCOMPARE(copy.toPlainText(), QStringLiteral("Batch 7"));
        QCOMPARE(copy.m_storedText, QStringLiteral("Batch 7"));
        QCOMPARE(copy.pos(), QPointF(120, 340));
        QCOMPARE(copy.zValue(), 3.0);
        QCOMPARE(copy.rotation(), 15.0);
        QCOMPARE(copy.data(DataKeyItemID).toString(), QStringLiteral("Text4"));
        QCOMPARE(copy.data(DataKeyIsExtern).toBool(), true);
        QCOMPARE(copy.fontPixelSize(), 48);
        QCOMPARE(copy.font().letterSpacing(), 5.0);
        QCOMPARE(copy.font().weight(), 75);
        QVERIFY(copy.font().underline());
        QVERIFY(!copy.font().italic());
        QCOMPARE(copy.horizontalScale(), 15.0);
        QCOMPARE(copy.verticalScale(), 7.5);
        // The scales of 15 and 7.5 come back as a transform of 1.5 by 0.75.
        QCOMPARE(copy.transform(), QTransform::fromScale(1.5, 0.75));
        QJsonObject again;
        copy.writeItemJson(again);
        // Writing the copy gives the same object, so nothing the writer stores is lost on reading.
        QCOMPARE(again, obj);
    }

    // Each row stores one key with a value of the wrong type or a non-whole number, except the
    // whole double and the fractional scale rows. A key that is present but odd is read as zero,
    // false or empty rather than being skipped.
    void shouldReadOddValuesAsZeroFalseOrEmpty_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QVariant>("expected");

        // Rotation must be a whole number; 12.5 is read as 0, while 15.0 written as a double is
        // accepted.
        QTest::newRow("rotation not whole") << "TextRotate" << QJsonValue(12.5) << QVariant(0.0);
        QTest::newRow("rotation whole double") << "TextRotate" << QJsonValue(15.0) << QVariant(15.0);
        QTest::newRow("rotation as text") << "TextRotate" << QJsonValue("15") << QVariant(0.0);
        QTest::newRow("x not whole") << "TextAtX" << QJsonValue(10.7) << QVariant(0.0);
        QTest::newRow("z as bool") << "TextAtZ" << QJsonValue(true) << QVariant(0.0);
        QTest::newRow("spacing not whole") << "TextFontSpace" << QJsonValue(2.5) << QVariant(0.0);
        QTest::newRow("scale as text") << "TextHorizontalScale" << QJsonValue("20") << QVariant(0.0);
        // Scales are real numbers, so 12.5 is kept as it is.
        QTest::newRow("scale fraction") << "TextVerticalScale" << QJsonValue(12.5) << QVariant(12.5);
        QTest::newRow("bold as number") << "TextIsBold" << QJsonValue(1) << QVariant(false);
        QTest::newRow("extern as text") << "TextIsExtern" << QJsonValue("true") << QVariant(false);
        QTest::newRow("content as number") << "TextContent" << QJsonValue(42) << QVariant(QString());
        QTest::newRow("id as number") << "TextID" << QJsonValue(3) << QVariant(QString());
    }

    void shouldReadOddValuesAsZeroFalseOrEmpty()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QVariant, expected);

        GraphicsTextItem item;
        // Every field starts away from zero, so the check shows that the odd value overwrote it.
        item.setPos(50, 60);
        item.setZValue(9);
        item.setRotation(45);
        item.setLetterSpacing(4);
        item.setBold(true);
        item.setData(DataKeyIsExtern, true);
        item.setData(DataKeyItemID, QStringLiteral("Text1"));
        QJsonObject obj;
        obj.insert(key, stored);
        QVERIFY(item.readItemJson(obj));

        QVariant actual;
        // Picks the item property that the row's key maps to.
        if (key == "TextRotate")
            actual = item.rotation();
        else if (key == "TextAtX")
            actual = item.x();
        else if (key == "TextAtZ")
            actual = item.zValue();
        else if (key == "TextFontSpace")
            actual = item.font().letterSpacing();
        else if (key == "TextHorizontalScale")
            actual = item.horizontalScale();
        else if (key == "TextVerticalScale")
            actual = item.verticalScale();
        else if (key == "TextIsBold")
            actual = item.font().bold();
        else if (key == "TextIsExtern")
            actual = item.data(DataKeyIsExtern).toBool();
        else if (key == "TextContent")
            actual = item.toPlainText();
        else if (key == "TextID")
            actual = item.data(DataKeyItemID).toString();
        QCOMPARE(actual, expected);
    }

    void shouldLeaveEverythingWhenKeysAreMissing()
    {
        GraphicsTextItem item;
        item.setPos(50, 60);
        item.setRotation(45);
        item.setPlainText(QStringLiteral("keep"));
        const QFont font = item.font();
        // An empty object succeeds and changes nothing; only keys that are present are read.
        QVERIFY(item.readItemJson(QJsonObject()));
        QCOMPARE(item.pos(), QPointF(50, 60));
        QCOMPARE(item.rotation(), 45.0);
        QCOMPARE(item.toPlainText(), QStringLiteral("keep"));
        QCOMPARE(item.font(), font);
    }

    // Another writer may store a font by points ("SimHei,36,-1,..."), or in a form the toolkit cannot read (a Qt 6
    // writer's 16 fields), when the item takes the default font: either shows at the pixel size the toolkit gives
    // it, and Bigger, Smaller and the size field must step from that size, not from "no pixel size" (-1). The
    // program's default font is a list of families, as the start-up sets it, which no font string can hold: what
    // is saved must read back as what was shown.
    void shouldTakeAFontStoredWithoutPixelsAtItsShownPixelSize_data()
    {
        QTest::addColumn<QString>("stored");
        QFont byPoints(QStringLiteral("SimHei"));
        byPoints.setPointSize(36);
        QTest::newRow("by points") << byPoints.toString();
        QTest::newRow("Qt 6 string") << "SimHei,36,-1,5,400,0,0,0,0,0,0,0,0,0,0,1";
        QTest::newRow("empty") << "";
    }
    void shouldTakeAFontStoredWithoutPixelsAtItsShownPixelSize()
    {
        QFETCH(QString, stored);
        // The application font is replaced for this test only; the scope guard puts it back even
        // when a failed QCOMPARE returns early.
        const QFont appFont = QGuiApplication::font();
        QFont listed = appFont;
        listed.setFamily(QStringLiteral("Helvetica,Arial,Microsoft YaHei UI,SimHei,KaiTi"));
        QGuiApplication::setFont(listed);
        const auto restore = qScopeGuard([&] { QGuiApplication::setFont(appFont); });
        QFont shownAs;
        shownAs.fromString(stored); // an unreadable string leaves the default font
        // The pixel size and family that QFontInfo resolves for the stored string are what the
        // item must show and then step from.
        const int shown = QFontInfo(shownAs).pixelSize();
        const QString family = QFontInfo(shownAs).family();
        QVERIFY(shown > 2);

        GraphicsTextItem item;
        QJsonObject obj;
        obj.insert(QStringLiteral("TextFont"), stored);
        item.readItemJson(obj);
        QCOMPARE(QFontInfo(item.font()).family(), family);
        QCOMPARE(item.fontPixelSize(), shown);
        QCOMPARE(QFontInfo(item.font()).pixelSize(), shown);

        item.increaseFontSize();
        // One increase adds 2 pixels to the shown size.
        QCOMPARE(item.fontPixelSize(), shown + 2);

        QJsonObject saved;
        item.writeItemJson(saved);
        GraphicsTextItem reread;
        reread.readItemJson(saved);
        // The saved font must carry a real pixel size, so a reread gives the increased size and
        // the same resolved family.
        QCOMPARE(reread.fontPixelSize(), shown + 2);
        QCOMPARE(QFontInfo(reread.font()).family(), family);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestTextItem)
#include "tst_textitem.moc"
