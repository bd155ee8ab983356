/*
 * Exercises GraphicsScene through its public calls and signals: adding items of each label kind
 * with their IDs, deleting with refit and selection reports, editing commands, z order, barcodes
 * built from other items' text, external data binding, print width and pulling dropped items back
 * onto the label. Each test builds its own scene, most with a 3000 by 1200 label rect, then reads
 * results back from items, the scene rect and QSignalSpy records. Data-driven tests pair a _data
 * slot of rows with the slot that fetches them. Mouse releases are sent as scene events, so no
 * view or window is needed.
 */
#include "barcodeitem.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicsshiftcodeitem.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "itemtypes.h"
#include "peakmemory.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a rect whose local origin is its top-left corner, so at position (x, y) its scene
// bounding rect is exactly (x, y, w, h); the tests compute expected edges from these numbers
// directly.
QGraphicsRectItem *addRect(QGraphicsScene &scene, qreal x, qreal y, qreal w, qreal h)
{
    auto *item = new QGraphicsRectItem(0, 0, w, h);
    // With no pen the bounding rect gets no half-pen margin, so the edges the tests expect stay
    // whole numbers.
    item->setPen(Qt::NoPen);
    // Selectable, so a test can select it and the scene's commands on selected items reach it.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    item->setPos(x, y);
    scene.addItem(item);
    return item;
}

// The end of a drag in the editor: the left button let go over the scene.
void releaseMouse(QGraphicsScene &scene)
{
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    // Only the left button is set; shouldReportNoPositionChangeWithoutSelection sends a release
    // without a button.
    release.setButton(Qt::LeftButton);
    QApplication::sendEvent(&scene, &release);
}

QGraphicsItem *selectedItem(GraphicsScene &scene)
{
    // Returns the first selected item or nullptr. After addNewItem the tests treat it as the new
    // item, which holds because only the new item is left selected, as
    // shouldNumberItemsWithSmallestFreeId checks.
    return scene.selectedItems().isEmpty() ? nullptr : scene.selectedItems().first();
}

} // namespace

class TestGraphicsScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Made once before the first test and kept by the scoped pointer until the test object is
        // destroyed.
        m_env.reset(new TestEnvironment);
        // QSignalSpy records curSelectItem's ItemType argument in a QVariant; the type must be
        // registered for that and for value<ItemType>() to read it back.
        qRegisterMetaType<ItemType>();
    }

    void shouldStartWithTheLabelArea()
    {
        GraphicsScene scene;
        // A QRect built from two corners includes both, so 0..2999 by 0..1199 is 3000 by 1200,
        // which the scene rect matches as a QRectF.
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 3000, 1200));
        QCOMPARE(scene.labelRect(), QRect(0, 0, 3000, 1200));
    }

    void shouldNumberItemsWithSmallestFreeId()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        // Each curSelectItem emission is kept as a list of the item and its kind; last() is the
        // latest report.
        QSignalSpy selections(&scene, &GraphicsScene::curSelectItem);

        scene.addNewItem(Text);
        QGraphicsItem *text0 = selectedItem(scene);
        QVERIFY(text0);
        // The ID is the kind's name followed by the smallest free number for that kind: the first
        // text is Text0.
        QCOMPARE(text0->data(DataKeyItemID).toString(), QString("Text0"));
        QCOMPARE(text0->data(DataKeyIsExtern), QVariant(false));
        QCOMPARE(text0->pos(), QPointF(0, 0));
        QCOMPARE(selections.last().at(0).value<QGraphicsItem *>(), text0);
        QCOMPARE(selections.last().at(1).value<ItemType>(), Text);

        scene.addNewItem(Text);
        QGraphicsItem *text1 = selectedItem(scene);
        QCOMPARE(text1->data(DataKeyItemID).toString(), QString("Text1"));
        // The second text is placed at the first one's right edge, truncated to an int, on the
        // same row y = 0.
        QCOMPARE(text1->pos(), QPointF(int(text0->sceneBoundingRect().right()), 0));
        QCOMPARE(scene.selectedItems().size(), 1);

        scene.addNewItem(Image);
        scene.addNewItem(Image);
        QGraphicsItem *image = selectedItem(scene);
        QCOMPARE(image->type(), int(ImageItemType));
        // Images carry neither an ID nor the extern flag, so both data keys read back as invalid
        // QVariants.
        QVERIFY(!image->data(DataKeyItemID).isValid());
        QVERIFY(!image->data(DataKeyIsExtern).isValid());
        QCOMPARE(selections.last().at(1).value<ItemType>(), Image);

        // Numbers are counted per kind: Time starts at 0 and reaches Time1 while the texts are at
        // Text1.
        const QList<QPair<ItemType, QString>> kinds = { { Time, "Time0" }, { SN, "SN0" }, { Shiftcode, "Shiftcode0" },
            { Barcode, "Barcode0" }, { Time, "Time1" } };
        for (const auto &kind : kinds) {
            scene.addNewItem(kind.first);
            QCOMPARE(selectedItem(scene)->data(DataKeyItemID).toString(), kind.second);
            QCOMPARE(GraphicsScene::kindOf(selectedItem(scene)), kind.first);
        }

        // Kinds without an item class create nothing.
        const int count = scene.items().size();
        scene.addNewItem(ItemType(5));
        scene.addNewItem(NoItem);
        QCOMPARE(scene.items().size(), count);

        // A freed number is taken again.
        scene.clearSelection();
        text0->setSelected(true);
        selections.clear();
        // The spy is cleared first, so the report looked for must come from this delete: a null
        // item paired with Text.
        scene.deleteSelectedItems();
        QVERIFY(selections.contains(
            QVariantList { QVariant::fromValue<QGraphicsItem *>(nullptr), QVariant::fromValue(Text) }));
        QCOMPARE(scene.items().size(), count - 1);
        // Text0 is free again while Text1 is still in use, so the new text takes Text0 rather than
        // Text2.
        scene.addNewItem(Text);
        QCOMPARE(selectedItem(scene)->data(DataKeyItemID).toString(), QString("Text0"));
    }

    void shouldRefitSceneRectOnDelete()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        // Two plain rects, with right and bottom edges at 110, 60 and at 500, 200.
        addRect(scene, 10, 10, 100, 50);
        QGraphicsRectItem *wide = addRect(scene, 0, 0, 500, 200);

        scene.deleteSelectedItems(); // nothing selected: only refits
        QCOMPARE(scene.items().size(), 2);
        // The scene rect is refitted from the origin to the items' far corner, 500 by 200, no
        // longer the 3000 by 1200 label set above.
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 500, 200));
        // The refit also sets this grey background.
        QCOMPARE(scene.backgroundBrush().color(), QColor(220, 220, 220));

        wide->setSelected(true);
        QSignalSpy selections(&scene, &GraphicsScene::curSelectItem);
        scene.deleteSelectedItems();
        QCOMPARE(scene.items().size(), 1);
        // Only the rect ending at (110, 60) is left; the refit still starts at (0, 0) although
        // that rect starts at (10, 10).
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 110, 60));
        // An item of no label kind goes without a report of its own.
        for (const QVariantList &args : selections)
            QCOMPARE(args.at(1).value<ItemType>(), NoItem);
    }

    void shouldReportADeletedSelectionOnceItIsGone()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QList<QGraphicsItem *> doomed;
        // addNewItem leaves only the newest item selected, so all four are selected again below.
        for (ItemType kind : { Text, Barcode, Time, Text }) {
            scene.addNewItem(kind);
            doomed << selectedItem(scene);
        }
        // Never selected, so it must be the only item left after the delete.
        QGraphicsRectItem *kept = addRect(scene, 0, 500, 10, 10);
        for (QGraphicsItem *item : qAsConst(doomed))
            item->setSelected(true);
        QCOMPARE(scene.selectedItems().size(), 4);

        QSignalSpy selections(&scene, &GraphicsScene::curSelectItem);
        scene.deleteSelectedItems();
        // Each deleted item's kind, with no item; then the empty selection once. No report names an item that
        // is about to go.
        QList<ItemType> kinds;
        for (const QVariantList &args : selections) {
            QCOMPARE(args.at(0).value<QGraphicsItem *>(), nullptr);
            kinds << args.at(1).value<ItemType>();
        }
        // Four kind reports, one per deleted item, then the single NoItem for the selection left
        // empty.
        QCOMPARE(kinds.size(), 5);
        QCOMPARE(kinds.last(), NoItem);
        // Counted, not ordered: the kind reports are not checked for any item order.
        QCOMPARE(kinds.count(Text), 2);
        QCOMPARE(kinds.count(Barcode), 1);
        QCOMPARE(kinds.count(Time), 1);
        QCOMPARE(scene.items(), QList<QGraphicsItem *> { kept });
    }

    void shouldApplyEditingCommands_data()
    {
        // Kind and status are stored as int and cast back to ItemType and ItemChangeStatus in the
        // test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<int>("sizeChange"); // font pixel size change of text kinds, tenths of barcode scale

        // Every row starts from position (100, 100) and rotation 12.7; a move steps by 2 units.
        QTest::newRow("up") << int(Text) << int(MoveUp) << QPointF(0, -2) << 12.7 << 0;
        QTest::newRow("down") << int(Text) << int(MoveDown) << QPointF(0, 2) << 12.7 << 0;
        QTest::newRow("left") << int(Time) << int(MoveLeft) << QPointF(-2, 0) << 12.7 << 0;
        QTest::newRow("right") << int(Image) << int(MoveRight) << QPointF(2, 0) << 12.7 << 0;
        // Turns step whole degrees from the angle's whole part: 12.7 turned left gives 11 and
        // turned right gives 13, not 11.7 or 13.7.
        QTest::newRow("turn left") << int(Text) << int(TurnLeft) << QPointF() << 11.0 << 0;
        QTest::newRow("turn right") << int(Image) << int(TurnRight) << QPointF() << 13.0 << 0;
        // Text kinds change font pixel size by 2 per command.
        QTest::newRow("bigger text") << int(Text) << int(MakeBigger) << QPointF() << 12.7 << 2;
        QTest::newRow("smaller date") << int(Time) << int(MakeSmaller) << QPointF() << 12.7 << -2;
        QTest::newRow("bigger serial number") << int(SN) << int(MakeBigger) << QPointF() << 12.7 << 2;
        QTest::newRow("bigger shift code unchanged") << int(Shiftcode) << int(MakeBigger) << QPointF() << 12.7 << 0;
        // A barcode's scale moves by 0.1, which is 1 in the tenths compared; a new barcode starts
        // at 2.0, read as 20.
        QTest::newRow("bigger barcode") << int(Barcode) << int(MakeBigger) << QPointF() << 12.7 << 1;
        QTest::newRow("smaller barcode") << int(Barcode) << int(MakeSmaller) << QPointF() << 12.7 << -1;
        QTest::newRow("barcode turn left") << int(Barcode) << int(TurnLeft) << QPointF() << 11.0 << 0;
        QTest::newRow("bigger image unchanged") << int(Image) << int(MakeBigger) << QPointF() << 12.7 << 0;
    }

    // A turn goes on from 0 past a full turn, also from any rotation a label file may hold.
    void shouldTurnWithinAFullTurn_data()
    {
        // Rotations beyond int are set here directly on the item, past what the turn commands
        // alone would reach.
        QTest::addColumn<qreal>("from");
        QTest::addColumn<int>("status");
        QTest::addColumn<qreal>("to");

        // The expected values match stepping by one and then taking the remainder modulo 360 with
        // the sign kept: 360 + 1 gives 1, -360 - 1 gives -1, 360 - 1 gives 359.
        QTest::newRow("360 right") << 360.0 << int(TurnRight) << 1.0;
        QTest::newRow("-360 left") << -360.0 << int(TurnLeft) << -1.0;
        QTest::newRow("360 left") << 360.0 << int(TurnLeft) << 359.0;
        // 2147483647 + 1 = 2147483648 leaves 128 only if the sum does not wrap around as an int; a
        // wrapped sum would leave -128.
        QTest::newRow("largest int right") << 2147483647.0 << int(TurnRight) << 128.0;
        QTest::newRow("least int left") << -2147483648.0 << int(TurnLeft) << -129.0;
    }

    void shouldTurnWithinAFullTurn()
    {
        QFETCH(qreal, from);
        QFETCH(int, status);
        QFETCH(qreal, to);
        GraphicsScene scene;
        scene.addNewItem(Text);
        QGraphicsItem *item = selectedItem(scene);
        item->setRotation(from);
        scene.changeSelectedItems(ItemChangeStatus(status));
        QCOMPARE(item->rotation(), to);
    }

    void shouldApplyEditingCommands()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QPointF, move);
        QFETCH(qreal, rotation);
        QFETCH(int, sizeChange);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        scene.addNewItem(ItemType(kind));
        QGraphicsItem *item = selectedItem(scene);
        item->setPos(100, 100);
        item->setRotation(12.7);
        // Goes through QGraphicsObject to the text base class; for items that are not graphics
        // objects toGraphicsObject gives nullptr and dynamic_cast passes it on.
        auto *text = dynamic_cast<GraphicsTextAbstract *>(static_cast<QGraphicsObject *>(item->toGraphicsObject()));
        auto *barcode = item->type() == BarcodeItemType ? static_cast<BarcodeItem *>(item) : nullptr;
        // Size and bounds are read before the command, so each branch compares against the state
        // before it.
        const int size = text ? text->fontPixelSize() : 0;
        const QRectF bounds = item->boundingRect();

        scene.changeSelectedItems(ItemChangeStatus(status));

        // Every row checks position and rotation; rows that neither move nor turn expect both
        // unchanged.
        QCOMPARE(item->pos(), QPointF(100, 100) + move);
        QCOMPARE(item->rotation(), rotation);
        // One check per item: font size for text kinds, scale for a barcode, otherwise the
        // bounding rect.
        if (text)
            QCOMPARE(text->fontPixelSize(), size + sizeChange);
        else if (barcode)
            QCOMPARE(qRound(barcode->zint().scale() * 10), 20 + sizeChange);
        else
            QCOMPARE(item->boundingRect(), bounds);
    }

    void shouldBuildBarcodesFromOtherItems_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("content");

        // SN0 comes first in the list, so its text leads and Text0's AB follows.
        QTest::newRow("in list order") << QStringList { "SN0", "Text0" } << "000000AB";
        // Neither the empty ID nor Nope adds text: neither the image nor the text without an ID
        // matches the empty one, so only AB remains.
        QTest::newRow("image and unknown IDs add nothing") << QStringList { "Text0", "", "Nope" } << "AB";
        QTest::newRow("several items with one ID") << QStringList { "Twice" } << "xy";
        QTest::newRow("nothing matched keeps content") << QStringList { "Nope" } << "123456";
        // An empty list is read back from a file as one empty ID; it matches no item, not one without an ID.
        QTest::newRow("empty ID matches no item") << QStringList { "" } << "123456";
    }

    void shouldBuildBarcodesFromOtherItems()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, content);

        GraphicsScene scene;
        // The scene gets Text0 with AB, SN0, two texts both given the ID Twice, a text without an
        // ID, an image, the barcode under test and one barcode without inner data.
        scene.addNewItem(Text);
        static_cast<GraphicsTextItem *>(selectedItem(scene))->setPlainText("AB");
        scene.addNewItem(SN);
        for (const char *text : { "x", "y" }) {
            scene.addNewItem(Text);
            static_cast<GraphicsTextItem *>(selectedItem(scene))->setPlainText(text);
            selectedItem(scene)->setData(DataKeyItemID, "Twice");
        }
        auto *noId = new GraphicsTextItem(nullptr); // as a label file without "TextID" leaves it
        noId->setPlainText("old");
        scene.addItem(noId);
        scene.addNewItem(Image);
        scene.addNewItem(Barcode);
        auto *barcode = static_cast<BarcodeItem *>(selectedItem(scene));
        barcode->setBarContent("123456");
        auto *plain = new BarcodeItem; // no inner data: left alone
        plain->setBarContent("777");
        scene.addItem(plain);
        // Turned into an inner-data barcode through its members after setBarContent, so 123456 is
        // its content before the rebuild.
        barcode->m_isInnerData = true;
        barcode->m_innerDataItemIDs = ids;

        // Rebuilds the inner-data barcodes once; the plain barcode is not marked as inner data and
        // must keep 777.
        scene.updateInnerDataBarcodes(true);
        // "Twice" is met in the scene's item order; both texts are taken.
        if (content == "xy")
            QVERIFY(barcode->displayText() == "xy" || barcode->displayText() == "yx");
        else
            QCOMPARE(barcode->displayText(), content);
        // The content before the rebuild is kept as previousContent in every row, whether anything
        // matched or not.
        QCOMPARE(barcode->previousContent(), QString("123456"));
        QCOMPARE(plain->displayText(), QString("777"));
    }

    // Past zint's limit a content is refused whatever its length: a long text named many times grows it no further
    // (10,000 names of a 10,000-digit text made a 100-million-character content, 400 MB, on every refresh).
    void shouldBuildAContentNoLongerThanZintTakes_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("length");

        // One name gives 10000 characters, kept whole; two names would give 20000 and are cut to
        // one past the limit, and so are 10000 names.
        QTest::newRow("within the limit") << 1 << 10000;
        QTest::newRow("just past it") << 2 << Zint::QZint::MaxDataLength + 1;
        QTest::newRow("far past it") << 10000 << Zint::QZint::MaxDataLength + 1;
    }

    void shouldBuildAContentNoLongerThanZintTakes()
    {
        QFETCH(int, names);
        QFETCH(int, length);

        GraphicsScene scene;
        scene.addNewItem(Text);
        // 10000 sevens under the ID Long; each Long in the barcode's list adds the whole text
        // again.
        static_cast<GraphicsTextItem *>(selectedItem(scene))->setPlainText(QString(10000, QLatin1Char('7')));
        selectedItem(scene)->setData(DataKeyItemID, "Long");
        scene.addNewItem(Barcode);
        auto *barcode = static_cast<BarcodeItem *>(selectedItem(scene));
        barcode->m_isInnerData = true;
        for (int i = 0; i < names; ++i)
            barcode->m_innerDataItemIDs << QStringLiteral("Long");

        scene.updateInnerDataBarcodes(false);
        QCOMPARE(barcode->displayText(), QString(length, QLatin1Char('7')));
        // As zint reports the whole content (any length past the limit is reported alike).
        BarcodeItem whole;
        // 10000 characters for one name and 20000 for more: the content that would be built
        // without the cut.
        whole.setBarContent(QString(10000 * qMin(names, 2), QLatin1Char('7')));
        // The content cut to the limit plus one must give zint the same error state and message as
        // the whole one, so the cut changes nothing zint reports.
        QCOMPARE(barcode->zint().hasErrors(), whole.zint().hasErrors());
        QCOMPARE(barcode->zint().lastError(), whole.zint().lastError());
    }

    // Many barcodes built from one long text: each keeps a content cut at zint's limit, not the room the whole text
    // took (200 barcodes of a million-letter text held 400 MB, and every refresh copied the text for each barcode).
    void shouldKeepNoWholeLongTextPerBarcode()
    {
        GraphicsScene scene;
        scene.addNewItem(Text);
        static_cast<GraphicsTextItem *>(selectedItem(scene))->setPlainText(QString(1000000, QLatin1Char('7')));
        selectedItem(scene)->setData(DataKeyItemID, "Long");
        QList<BarcodeItem *> barcodes;
        for (int i = 0; i < 200; ++i) {
            auto *barcode = new BarcodeItem(BarcodeItem::ForReading {});
            barcode->m_isInnerData = true;
            barcode->m_innerDataItemIDs = QStringList { "Long" };
            scene.addItem(barcode);
            barcodes << barcode;
        }

        // Made just before the refresh it measures; where no peak reading is available the test is
        // skipped rather than failed.
        const PeakMemory peak;
        if (!peak.isKnown())
            QSKIP("no peak resident size to read");
        scene.updateInnerDataBarcodes(false);
        const qint64 grown = peak.growthKiB();
        // 128 * 1024 KiB is 128 MiB, the most the refresh may add to the peak.
        QVERIFY2(grown < 128 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
        for (BarcodeItem *barcode : qAsConst(barcodes))
            QCOMPARE(barcode->displayText(), QString(Zint::QZint::MaxDataLength + 1, QLatin1Char('7')));
    }

    void shouldBindAndUnbindExternalData()
    {
        GraphicsScene scene;
        QSignalSpy changed(&scene, &GraphicsScene::externDataContainerSizeChanged);
        scene.addNewItem(Text);
        QGraphicsItem *text = selectedItem(scene);
        scene.addNewItem(Barcode);
        QGraphicsItem *barcode = selectedItem(scene);

        // Binding records the item's ID; the list keeps binding order, Text0 before Barcode0.
        scene.needExternDataSlot(text, true);
        scene.needExternDataSlot(barcode, true);
        // A repeated bind adds no ID and emits nothing, so three calls give two signals.
        scene.needExternDataSlot(text, true); // already bound
        QCOMPARE(scene.m_datamanage.externItemIDs(), (QStringList { "Text0", "Barcode0" }));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(text->data(DataKeyIsExtern), QVariant(true));

        scene.needExternDataSlot(barcode, false);
        // Unbinding removes the ID and emits once; unbinding again is a no-op, so the count goes
        // from 2 to 3 only.
        scene.needExternDataSlot(barcode, false); // not bound any more
        QCOMPARE(scene.m_datamanage.externItemIDs(), QStringList { "Text0" });
        QCOMPARE(changed.count(), 3);

        // Deleting a bound item unbinds it.
        scene.clearSelection();
        text->setSelected(true);
        // Deleting a bound item removes its ID and emits once more, a fourth signal.
        scene.deleteSelectedItems();
        QVERIFY(scene.m_datamanage.externItemIDs().isEmpty());
        QCOMPARE(changed.count(), 4);
    }

    void shouldIgnoreCommandsWithoutSelection()
    {
        GraphicsScene scene;
        QGraphicsRectItem *item = addRect(scene, 100, 100, 10, 10);
        // The rect is selectable but not selected, so MoveUp must not reach it.
        scene.changeSelectedItems(MoveUp);
        QCOMPARE(item->pos(), QPointF(100, 100));
    }

    void shouldRaiseAndLowerSelection_data()
    {
        QTest::addColumn<QList<int>>("z");
        QTest::addColumn<QList<bool>>("selected");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<int>("times");
        QTest::addColumn<QList<int>>("expected");

        // The rows expect each call to step the selected items by one until no other item shares
        // or passes their z: tied at 0, one raise gives 1 and a second raise leaves 1.
        QTest::newRow("tied top becomes single top")
            << QList<int> { 0, 0 } << QList<bool> { true, false } << true << 1 << QList<int> { 1, 0 };
        QTest::newRow("single top stays")
            << QList<int> { 0, 0 } << QList<bool> { true, false } << true << 2 << QList<int> { 1, 0 };
        // Two selected items tied at 3 rise together to 4; the unselected item at 1 is untouched.
        QTest::newRow("two selected stay tied")
            << QList<int> { 3, 3, 1 } << QList<bool> { true, true, false } << true << 1 << QList<int> { 4, 4, 1 };
        // At 0 below an item at 5, two raises give 2, still below it.
        QTest::newRow("below top rises") << QList<int> { 0, 5 } << QList<bool> { true, false } << true << 2
                                         << QList<int> { 2, 5 };
        QTest::newRow("tied bottom becomes single bottom")
            << QList<int> { 0, 0 } << QList<bool> { true, false } << false << 2 << QList<int> { -1, 0 };
        // A lone item has nothing to pass, so its z of 7 stays.
        QTest::newRow("lone item stays") << QList<int> { 7 } << QList<bool> { true } << true << 1 << QList<int> { 7 };
    }

    void shouldRaiseAndLowerSelection()
    {
        QFETCH(QList<int>, z);
        QFETCH(QList<bool>, selected);
        QFETCH(bool, raise);
        QFETCH(int, times);
        QFETCH(QList<int>, expected);

        GraphicsScene scene;
        QList<QGraphicsRectItem *> items;
        for (int i = 0; i < z.size(); ++i) {
            items.append(addRect(scene, i * 20, 0, 10, 10));
            // Z values are whole numbers, so the int cast in the check loses nothing.
            items.last()->setZValue(z.at(i));
            items.last()->setSelected(selected.at(i));
        }
        for (int i = 0; i < times; ++i) {
            if (raise)
                scene.raiseSelectedItems();
            else
                scene.lowerSelectedItems();
        }
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(int(items.at(i)->zValue()), expected.at(i));
    }

    void shouldComputePrintWidth_data()
    {
        QTest::addColumn<QList<QRectF>>("items");
        QTest::addColumn<int>("width");

        // The print width is the rightmost item edge truncated to an int, plus 20; an empty scene
        // gives 0 + 20.
        QTest::newRow("empty") << QList<QRectF> {} << 20;
        QTest::newRow("one item ending at 100") << QList<QRectF> { { 0, 0, 100, 50 } } << 120;
        // Rightmost edge 200 + 300.7 = 500.7, truncated to 500, plus 20 is 520.
        QTest::newRow("rightmost edge counts") << QList<QRectF> { { 0, 0, 100, 50 }, { 200, 600, 300.7, 10 } } << 520;
        // 79000 + 1000.5 = 80000.5 is past 79999, so that item is left out and the first item's
        // 100 + 20 remains.
        QTest::newRow("beyond 79999 ignored") << QList<QRectF> { { 0, 0, 100, 50 }, { 79000, 0, 1000.5, 10 } } << 120;
        // 79000 + 999 = 79999 still counts: 79999 + 20 = 80019.
        QTest::newRow("at 79999 counts") << QList<QRectF> { { 79000, 0, 999, 10 } } << 80019;
        // A text a label file stretches a hundredfold in the largest font reaches this far.
        QTest::newRow("beyond the int range ignored")
            << QList<QRectF> { { 0, 0, 100, 50 }, { 5000, 0, 3e9, 10 } } << 120;
        // Only the vertical extent is beyond int here; the width still comes from the right edge
        // at 100, giving 120.
        QTest::newRow("below the int range") << QList<QRectF> { { 0, 0, 100, 3e9 } } << 120;
    }

    void shouldComputePrintWidth()
    {
        QFETCH(QList<QRectF>, items);
        QFETCH(int, width);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        for (const QRectF &r : items)
            addRect(scene, r.x(), r.y(), r.width(), r.height());
        QCOMPARE(scene.calcPrintWidth(), width);
        // After calcPrintWidth the scene rect is as wide as the print width.
        QCOMPARE(int(scene.sceneRect().width()), width);
    }

    // Letters set closer together than their width still draw each letter whole: the last one reaches past the
    // text's laid-out width. Its bounding rectangle, which the editor frames and the print width counts, must hold it.
    void shouldHoldTheWholeDrawnTextOfATightlySpacedItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spacing");

        QTest::newRow("Latin, -60") << QStringLiteral("HHH") << -60;
        QTest::newRow("Latin, -90") << QStringLiteral("HHH") << -90;
        QTest::newRow("Chinese, -99") << QStringLiteral("\u751f\u4ea7\u65e5\u671f") << -99;
        QTest::newRow("two lines, -60") << QStringLiteral("H\nHHH") << -60;
        QTest::newRow("no spacing") << QStringLiteral("HHH") << 0;
        QTest::newRow("wide spacing") << QStringLiteral("HHH") << 200;
    }

    void shouldHoldTheWholeDrawnTextOfATightlySpacedItem()
    {
        QFETCH(QString, text);
        QFETCH(int, spacing);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        // Added to the scene before the text and spacing are set, so its bounding rect must follow
        // those later changes.
        auto *item = new GraphicsTextItem(nullptr);
        scene.addItem(item);
        item->setPlainText(text);
        item->setLetterSpacing(spacing);
        item->setPos(100, 100);

        // Rendered 1:1 into a picture of the scene from its origin on: the darkest columns are the drawn text.
        QImage picture(2000, 800, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            // Source and target rects are equal, so one picture pixel is one scene unit and a
            // column index is a scene x.
            scene.render(&painter, picture.rect(), picture.rect());
        }
        int inkRight = -1;
        // Each row scans only right of the ink found so far, since only those columns can raise
        // inkRight.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = inkRight + 1; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    inkRight = x;
        // Some ink must lie right of the item's position at x 100, or the bounds check below would
        // prove nothing.
        QVERIFY(inkRight > 100);
        const qreal right = item->sceneBoundingRect().right();
        // inkRight + 1 is the right side of the last inked column; the bounding rect's right edge
        // must reach at least that far.
        QVERIFY2(right >= inkRight + 1,
            qPrintable(QStringLiteral("drawn to %1, bounded at %2")
                           .arg(QString::number(inkRight + 1), QString::number(right))));
        QVERIFY(scene.calcPrintWidth() > inkRight);
    }

    void shouldReserveDigitGrowthAtTheRightEdge()
    {
        GraphicsScene scene;
        scene.addNewItem(Time);
        auto *time = static_cast<GraphicsTimeItem *>(selectedItem(scene));
        time->setPlainText("1"); // a short text leaves room for growth
        // The digit width is updated after the text change and before the reserve is read.
        time->updateDigitWidth();
        const int right = int(time->sceneBoundingRect().right());
        QVERIFY(time->textGrowthReserve() >= 0);
        // A time item's print width adds its growth reserve on top of the usual 20: right + 20 +
        // reserve.
        QCOMPARE(scene.calcPrintWidth(), right + 20 + time->textGrowthReserve());

        // A fixed text at the same edge reserves nothing.
        GraphicsScene plain;
        plain.addNewItem(Text);
        // A plain text adds only the 20 to its right edge.
        QCOMPARE(plain.calcPrintWidth(), int(selectedItem(plain)->sceneBoundingRect().right()) + 20);
    }

    // A label file can give a date a long format in the largest font and spacing: the room its digits may need is
    // then beyond int arithmetic, and must still be counted, not wrap around to nothing.
    void shouldReserveDigitGrowthBeyondTheIntRange()
    {
        GraphicsScene scene;
        auto *time = new GraphicsTimeItem;
        time->setFontPixelSize(3000);
        time->setLetterSpacing(3000);
        // Font size 3000, spacing 3000 and a 600000-character format drive the reserve past the
        // int range.
        time->setTimeFormat(QString(600000, QLatin1Char('9')));
        time->setRotation(90); // the text runs downwards: its right edge is where it was placed
        time->setPos(5000, 0);
        scene.addItem(time);
        // Turned by 90 the item extends left of its position, so its right edge is exactly 5000.
        QCOMPARE(int(time->sceneBoundingRect().right()), 5000);
        QVERIFY(time->textGrowthReserve() > 0);
        // A reserve wrapped to zero or below would leave the width at or under 5020.
        QVERIFY(scene.calcPrintWidth() > 5000 + 20);
    }

    void shouldPullDraggedItemsBackIntoTheLabel_data()
    {
        QTest::addColumn<QPointF>("dropped");
        QTest::addColumn<QPointF>("kept");

        // The rect is 100 by 100, so its centre is the drop point plus (50, 50): from (10, -80)
        // the centre is at y -30, above the label, so the item moves to y 0 with x kept.
        QTest::newRow("centre above") << QPointF(10, -80) << QPointF(10, 0);
        QTest::newRow("centre left") << QPointF(-60, 10) << QPointF(0, 10);
        QTest::newRow("centre above and left") << QPointF(-60, -60) << QPointF(0, 0);
        // Centre at y 1250 is below the label's 1200, so the item is raised until its bottom is on
        // 1200: y 1100.
        QTest::newRow("centre below 1200") << QPointF(10, 1200) << QPointF(10, 1100);
        // Centre (10, 10) is inside, so the item stays even though part of it is outside.
        QTest::newRow("partly out, centre in") << QPointF(-40, -40) << QPointF(-40, -40);
        // Only the left, top and bottom edges pull items back: right of the 3000-wide label the
        // item stays where it was dropped.
        QTest::newRow("right of the label") << QPointF(5000, 10) << QPointF(5000, 10);
    }

    void shouldPullDraggedItemsBackIntoTheLabel()
    {
        QFETCH(QPointF, dropped);
        QFETCH(QPointF, kept);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QGraphicsRectItem *item = addRect(scene, dropped.x(), dropped.y(), 100, 100);
        // Its centre is outside the label too, but it is not selected.
        QGraphicsRectItem *other = addRect(scene, -500, -500, 100, 100); // not selected: left alone
        item->setSelected(true);
        QSignalSpy moved(&scene, &GraphicsScene::itemPositionChanged);

        releaseMouse(scene);

        QCOMPARE(item->pos(), kept);
        QCOMPARE(other->pos(), QPointF(-500, -500));
        // One position report per release in every row, also where nothing moved.
        QCOMPARE(moved.count(), 1);
    }

    // A turned item lies elsewhere than its position says: moved back by its position alone, it stayed off the
    // label.
    void shouldPullTurnedItemsBackOntoTheLabel_data()
    {
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<QPointF>("dropped");
        QTest::addColumn<QRectF>("kept"); // in scene coordinates

        // Turned about its local origin, at 180 the 100 by 40 rect from (-10, 10) covers (-110,
        // -30) to (-10, 10), centre (-60, -10), so its drawn box is moved to (0, 0).
        QTest::newRow("180, above and left") << qreal(180) << QPointF(-10, 10) << QRectF(0, 0, 100, 40);
        // At 90 it covers x -30 to 10 and y 500 to 600; the centre at x -10 is left of the label,
        // so the drawn left edge goes to 0.
        QTest::newRow("90, left") << qreal(90) << QPointF(10, 500) << QRectF(0, 500, 40, 100);
        QTest::newRow("90, below") << qreal(90) << QPointF(500, 1160) << QRectF(460, 1100, 40, 100);
        QTest::newRow("270, above") << qreal(270) << QPointF(500, 20) << QRectF(500, 0, 40, 100);
        // At 180 from (80, 30) it covers (-20, -10) to (80, 30); the centre (30, 10) is inside, so
        // it stays.
        QTest::newRow("180, centre in") << qreal(180) << QPointF(80, 30) << QRectF(-20, -10, 100, 40);
    }

    void shouldPullTurnedItemsBackOntoTheLabel()
    {
        QFETCH(qreal, rotation);
        QFETCH(QPointF, dropped);
        QFETCH(QRectF, kept);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QGraphicsRectItem *item = addRect(scene, dropped.x(), dropped.y(), 100, 40);
        item->setRotation(rotation);
        item->setSelected(true);

        releaseMouse(scene);

        const QRectF at = item->sceneBoundingRect();
        QCOMPARE(at.topLeft(), kept.topLeft());
        QCOMPARE(at.size(), kept.size());
    }

    // An item dropped below the label has its bottom put on the label's bottom edge, also when it is turned or
    // stretched so far that the step by its unturned height leaves its centre inside but its lower part outside.
    void shouldPutTheBottomOfADroppedItemOnTheLabelEdge_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QTransform>("shape"); // rotation or stretch about the item's origin

        QTest::newRow("turned 90, under twice as wide as high") << QSizeF(100, 60) << QTransform().rotate(90);
        QTest::newRow("turned 20") << QSizeF(100, 40) << QTransform().rotate(20);
        QTest::newRow("stretched to double height") << QSizeF(100, 40) << QTransform::fromScale(1, 2);
        QTest::newRow("stretched by half") << QSizeF(100, 40) << QTransform::fromScale(1, 1.5);
        QTest::newRow("plain") << QSizeF(100, 40) << QTransform();
    }

    void shouldPutTheBottomOfADroppedItemOnTheLabelEdge()
    {
        QFETCH(QSizeF, size);
        QFETCH(QTransform, shape);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        // A top at 1250 is already below the label, so the whole item is outside whatever its
        // transform.
        QGraphicsRectItem *item = addRect(scene, 500, 1250, size.width(), size.height());
        item->setTransform(shape);
        item->setSelected(true);
        const QRectF before = item->sceneBoundingRect();

        releaseMouse(scene);

        const QRectF at = item->sceneBoundingRect();
        // Bottom exactly on 1200 with left edge and size unchanged: only a vertical move.
        QCOMPARE(at.bottom(), qreal(1200));
        QCOMPARE(at.left(), before.left());
        QCOMPARE(at.size(), before.size());
    }

    // An item dropped left of or above the label is brought back with its drawn edge on the label's edge, also when
    // it is turned by an odd angle: the step by its position then leaves its centre inside but a corner outside.
    void shouldPutTheDrawnEdgeOfAnItemDroppedLeftOrAboveOnTheLabelEdge_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<QPointF>("dropped");
        QTest::addColumn<bool>("left"); // dropped left of the label, else above it

        QTest::newRow("turned 20, left") << QSizeF(300, 170) << qreal(20) << QPointF(-400, 500) << true;
        QTest::newRow("turned 45, left") << QSizeF(300, 100) << qreal(45) << QPointF(-400, 500) << true;
        QTest::newRow("turned 340, above") << QSizeF(300, 170) << qreal(340) << QPointF(500, -300) << false;
        QTest::newRow("turned -30, above") << QSizeF(200, 170) << qreal(-30) << QPointF(500, -300) << false;
        QTest::newRow("turned 90, left") << QSizeF(100, 40) << qreal(90) << QPointF(-200, 500) << true;
        QTest::newRow("plain, left") << QSizeF(100, 40) << qreal(0) << QPointF(-200, 500) << true;
        QTest::newRow("plain, above") << QSizeF(100, 40) << qreal(0) << QPointF(500, -200) << false;
    }

    void shouldPutTheDrawnEdgeOfAnItemDroppedLeftOrAboveOnTheLabelEdge()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, rotation);
        QFETCH(QPointF, dropped);
        QFETCH(bool, left);

        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QGraphicsRectItem *item = addRect(scene, dropped.x(), dropped.y(), size.width(), size.height());
        item->setRotation(rotation);
        item->setSelected(true);
        const QRectF before = item->sceneBoundingRect();

        releaseMouse(scene);

        const QRectF at = item->sceneBoundingRect();
        if (left) {
            // The edge comes from sines and cosines for turned boxes, so it is checked against 0
            // with a tolerance instead of exactly.
            QVERIFY2(qAbs(at.left()) < 1e-6, qPrintable(QString::number(at.left())));
            // The other axis is not touched by the pull-back.
            QCOMPARE(at.top(), before.top());
        } else {
            QVERIFY2(qAbs(at.top()) < 1e-6, qPrintable(QString::number(at.top())));
            QCOMPARE(at.left(), before.left());
        }
        QCOMPARE(at.size(), before.size());
    }

    void shouldLeaveAnEmptySceneAlone()
    {
        GraphicsScene scene;
        scene.setLabelRect(QRect(QPoint(0, 0), QPoint(2999, 1199)));
        QSignalSpy selections(&scene, &GraphicsScene::curSelectItem);
        QSignalSpy externChanges(&scene, &GraphicsScene::externDataContainerSizeChanged);

        // Every command from MoveUp to TurnRight is applied; with no items each must do nothing.
        for (int status = MoveUp; status <= TurnRight; ++status)
            scene.changeSelectedItems(ItemChangeStatus(status));
        scene.raiseSelectedItems();
        scene.lowerSelectedItems();
        scene.updateInnerDataBarcodes(true);
        // A null item is accepted for both binding and unbinding and emits no signal.
        scene.needExternDataSlot(nullptr, true);
        scene.needExternDataSlot(nullptr, false);
        scene.deleteSelectedItems();

        QVERIFY(scene.items().isEmpty());
        QCOMPARE(selections.count(), 0);
        QCOMPARE(externChanges.count(), 0);
        // An empty scene's print width is the bare 20.
        QCOMPARE(scene.calcPrintWidth(), 20);
    }

    void shouldReportNoPositionChangeWithoutSelection()
    {
        GraphicsScene scene;
        addRect(scene, -500, -500, 100, 100);
        QSignalSpy moved(&scene, &GraphicsScene::itemPositionChanged);
        // A release with no button and nothing selected must not report a position change.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        QApplication::sendEvent(&scene, &release);
        QCOMPARE(moved.count(), 0);
    }

private:
    // Owned here, so the environment lasts through every test.
    QScopedPointer<TestEnvironment> m_env;
};

// Creates the application the scene, events and rendering need, then runs each private slot,
// feeding a _data slot's rows to its namesake.
QTEST_MAIN(TestGraphicsScene)
#include "tst_graphicsscene.moc"
