/*
 * Tests saving and loading label files, which are JSON objects with one array per item kind,
 * through GraphicsView and GraphicsScene. The tests cover round trips of every item kind, refusal
 * of unreadable or oversized files, clamping of out-of-range values, stacking order, binding items
 * to a data file or a serial-port table, counters shared between labels, and the guard against a
 * second load while external data is being read. Each test builds a Label (a scene and its view
 * over LabelArea), writes or reads JSON through the helpers below, and checks the scene, the
 * written file and the messages collected by MessageProbe. init gives every test a fresh
 * TestEnvironment and a fixed clock. cleanup resets the global serial table and buffer size,
 * because those outlive any one scene.
 */
#include "barcodeitem.h"
#include "counter.h"
#include "externdatamanage.h"
#include "externfilecache.h"
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicsserialnumberitem.h"
#include "graphicstextitem.h"
#include "graphicstimeitem.h"
#include "graphicsview.h"
#include "itemtypes.h"
#include "labelbounds.h"
#include "messageprobe.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProgressDialog>
#include <QScopedPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <csignal>
#include <sys/resource.h>

namespace {

// QRect with these two corners is inclusive, so the area is 2999 - 0 + 1 = 3000 units wide and
// 1200 high.
const QRect LabelArea(QPoint(0, 0), QPoint(2999, 1199));

// A scene with its view, as the label pages hold them.
struct Label
{
    // Sets the label rect first and then shows the scene in the view. Every save and load below
    // goes through the view, which works on this scene.
    Label()
    {
        scene.setLabelRect(LabelArea);
        view.setScene(&scene);
    }
    // Takes the new item from the selection, so the tests rely on addNewItem leaving the item it
    // adds as the first selected item.
    QGraphicsItem *add(ItemType kind)
    {
        scene.addNewItem(kind);
        return scene.selectedItems().first();
    }
    // Filters by QGraphicsItem::type() and keeps the order of scene.items(), so a caller that
    // needs a set order sorts the result itself.
    QList<QGraphicsItem *> itemsOf(int type) const
    {
        QList<QGraphicsItem *> found;
        for (QGraphicsItem *item : scene.items())
            if (item->type() == type)
                found.append(item);
        return found;
    }
    GraphicsScene scene;
    GraphicsView view;
};

// Returns an empty object when the file cannot be opened. It also returns one when the content is
// not a JSON object, because fromJson then gives a document whose object() is empty. A comparison
// against an expected object then fails instead of crashing.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A failing QVERIFY here returns only from this helper. The calling test records the failure but
// runs on, and its later checks of the file then fail too.
void writeJson(const QString &path, const QJsonObject &root)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
}

// Builds a label in mode 1 (data file) with one text entry per bound ID, each marked TextIsExtern.
// The IDs go into the sequence under F0, F1, and so on. For example, {"Text0", "Text1"} gives {F0:
// Text0, F1: Text1} and two text entries. The line values (current 1, start 0, end 5) and complete
// type 1 are the ones shouldReadADataFileOncePerProcess expects back after loading.
QJsonObject fileModeLabel(const QString &dataFile, const QStringList &boundIds)
{
    QJsonObject info { { "ExternMode", 1 }, { "ExternFileName", dataFile }, { "CurrentLine", 1 }, { "StartLine", 0 },
        { "EndLine", 5 }, { "JObCompleteType", 1 } };
    QJsonObject sequence;
    QJsonArray texts;
    for (int i = 0; i < boundIds.size(); ++i) {
        sequence.insert(QString("F%1").arg(i), boundIds.at(i));
        texts.append(QJsonObject { { "TextID", boundIds.at(i) }, { "TextIsExtern", true } });
    }
    return QJsonObject { { "ExternDataInfo", info }, { "ExternDataSequance", sequence }, { "TextItemInfo", texts } };
}

} // namespace

// QTest runs each private slot as a test, with init before it and cleanup after it. A slot named
// X_data supplies the rows that QFETCH reads in X.
class TestLabelFile : public QObject
{
    Q_OBJECT

private slots:
    // A fixed clock makes time items render the same text on every save, so a saved file and its
    // reloaded copy can compare equal. Taking the probe empties messages left by earlier code.
    void init()
    {
        m_env.reset(new TestEnvironment);
        SystemClock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        MessageProbe::take();
    }

    // The serial table and buffer size are globals rather than scene state, so a test that changes
    // them would otherwise leak into the next test. The environment is dropped last, after every
    // check of its files has run.
    void cleanup()
    {
        MessageProbe::take();
        serialExternTable.clear();
        m_serialDataBufferSize = 1;
        m_env.reset();
    }

    void shouldReadBackEveryItemKindUnchanged()
    {
        // The picture is half black and half white. It is saved where loadImage finds it, under
        // the relative path the image item stores.
        QImage picture(48, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(0, 0, 24, 20, Qt::black);
        QVERIFY(picture.save(m_env->filePath("Image/pic.png")));
        // The data file has two lines, "a" and "c". After loading they form one column: {{"a",
        // "c"}}.
        m_env->writeFile("Spray/golden.txt", "a\nc\n");

        Label label;
        auto *text = static_cast<GraphicsTextItem *>(label.add(Text));
        text->setPlainText("Hello");
        text->setBold(true);
        text->setPos(10, 20);
        label.add(Time)->setPos(500, 300);
        auto *serial = static_cast<GraphicsSerialNumberItem *>(label.add(SN));
        // Counter ID 3 is written under the serial item's entry in CntItemInfo and read back
        // unchanged, which the byte-for-byte comparison of the two saves checks.
        serial->m_counterId = 3;
        label.add(Shiftcode)->setRotation(15);
        auto *image = static_cast<GraphicsImageItem *>(label.add(Image));
        image->loadImage("Image/pic.png");
        image->setPos(100, 700);
        auto *barcode = static_cast<BarcodeItem *>(label.add(Barcode));
        barcode->m_isInnerData = true;
        // The barcode takes its data from the items with IDs Text0 and SN0, the IDs the scene
        // gives the text and serial items added above.
        barcode->m_innerDataItemIDs = QStringList { "Text0", "SN0" };
        barcode->setPos(800, 100);
        ExternDataManage &data = label.scene.m_datamanage;
        // Binding the text item through the scene makes it the first bound item, so the save
        // writes it as F0. The four fields set below select the data file and line.
        label.scene.needExternDataSlot(text, true);
        data.m_externMode = 1;
        data.m_fileName = "Spray/golden.txt";
        data.m_currentLine = 1;
        data.m_endLine = 1;

        QVERIFY(label.view.saveSprFile("Spray/golden.spr"));
        const QJsonObject written = readJson("Spray/golden.spr");
        // Each kind added above is written as a one-entry array under its own key. The Shiftcode
        // item goes to ShiftItemInfo and the serial item to CntItemInfo.
        for (const char *key : { "TextItemInfo", "TimeItemInfo", "CntItemInfo", "ShiftItemInfo", "ImgItemInfo" })
            QCOMPARE(written.value(key).toArray().size(), 1);
        QCOMPARE(written.value("BarcodeItemInfo").toArray().size(), 1);
        // No item of the QR kind exists, so that key is left out rather than written as an empty
        // array.
        QVERIFY(!written.contains("QrcodeItemInfo"));
        QCOMPARE(written.value("ExternDataSequance").toObject(), QJsonObject({ { "F0", "Text0" } }));
        QCOMPARE(
            written.value("ExternDataInfo").toObject().value("ExternFileName").toString(), QString("Spray/golden.txt"));

        Label copy;
        // Loading into a fresh label reads the data file named in ExternDataInfo and restores the
        // binding and the current line.
        QVERIFY(copy.view.loadSprFile("Spray/golden.spr"));
        QCOMPARE(copy.scene.items().size(), label.scene.items().size());
        QCOMPARE(copy.scene.m_datamanage.m_datalist, (QVector<QStringList> { { "a", "c" } }));
        QCOMPARE(copy.scene.m_datamanage.m_externItemIDs, QStringList { "Text0" });
        QCOMPARE(copy.scene.m_datamanage.m_currentLine, 1);
        // Saving the copy must give exactly the same JSON as the first save. Any field lost, added
        // or changed by the load shows up here.
        QVERIFY(copy.view.saveSprFile("Spray/copy.spr"));
        QCOMPARE(readJson("Spray/copy.spr"), written);
        QCOMPARE(MessageProbe::take(), QStringList());
    }

    void shouldRefuseUnreadableFilesAndKeepTheScene_data()
    {
        // A null QByteArray means no file is written, while QByteArray("") writes an empty one.
        // The test body tells the two apart with isNull().
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("message");

        QTest::newRow("missing") << QByteArray() << "Cannot read print file Spray/label.spr:\n";
        QTest::newRow("empty") << QByteArray("") << "File Spray/label.spr is empty.";
        // Broken JSON and JSON that is not an object both give the same "is empty" message as an
        // empty file.
        QTest::newRow("not JSON") << QByteArray("{\"TextItemInfo\": [") << "File Spray/label.spr is empty.";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "File Spray/label.spr is empty.";
        // Spaces after a small label: valid JSON, one byte over 16 MB.
        QTest::newRow("over 16 MB") << QByteArray("{}").leftJustified(16 * 1024 * 1024 + 1, ' ')
                                    << "File Spray/label.spr is too large to be a label (more than 16 MB).";
    }

    // Only the start of each message is compared, because the missing-file message goes on after
    // the newline with the system's error text.
    void shouldRefuseUnreadableFilesAndKeepTheScene()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);

        if (!content.isNull())
            m_env->writeFile("Spray/label.spr", content);
        Label label;
        label.add(Text);
        QVERIFY(!label.view.loadSprFile("Spray/label.spr"));
        // A refused file leaves the scene as it was: the single text item added before the load is
        // still there.
        QCOMPARE(label.scene.items().size(), 1);
        const QStringList messages = MessageProbe::take();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(message), qPrintable(messages.first()));
    }

    void shouldLoadWhatItUnderstands_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("texts"); // plain texts of the text items loaded

        // Mode 0 with no item arrays loads as an empty scene, without an error.
        QTest::newRow("only external info, mode 0")
            << QByteArray(R"({"ExternDataInfo": {"ExternMode": 0}})") << QStringList {};
        // Unknown keys at the top level and inside an item are skipped. The item still loads with
        // its known fields.
        QTest::newRow("unknown keys") << QByteArray(R"({"Foo": 1, "TextItemInfo": [{"TextContent": "hi", "X": 3}]})")
                                      << QStringList { "hi" };
        // An item key whose value is an object instead of an array is ignored. So is an
        // ExternDataInfo given as a string.
        QTest::newRow("array that is an object")
            << QByteArray(R"({"TextItemInfo": {"TextContent": "no"}, "ExternDataInfo": "odd"})") << QStringList {};
        // An element that is not an object still makes a text item, which keeps the default text
        // "Input Text".
        QTest::newRow("element that is no object")
            << QByteArray(R"({"TextItemInfo": [5]})") << QStringList { "Input Text" };
        // The QR array is not read. The empty text object becomes one text item with the default
        // text.
        QTest::newRow("reserved array not read")
            << QByteArray(R"({"QrcodeItemInfo": [{"BarContent": "1"}], "TextItemInfo": [{}]})")
            << QStringList { "Input Text" };
    }

    // The Time item added before the load must be gone afterwards, so every item left is a text
    // item from the file. The load must also report nothing.
    void shouldLoadWhatItUnderstands()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, texts);

        m_env->writeFile("Spray/label.spr", content);
        Label label;
        label.add(Time); // replaced by the load
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        QStringList loaded;
        for (QGraphicsItem *item : label.scene.items()) {
            QCOMPARE(item->type(), int(TextItemType));
            loaded.append(static_cast<GraphicsTextItem *>(item)->toPlainText());
        }
        QCOMPARE(loaded, texts);
        QCOMPARE(MessageProbe::take(), QStringList());
    }

    // Image items arrive selected; a page that shows the selected item's panel hears of the selection once, when
    // the label is in.
    void shouldReportTheSelectionOnceAfterLoading_data()
    {
        // Each row has the file content, the ItemType the single report must carry, and how many
        // items must be selected afterwards.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind"); // of the one report
        QTest::addColumn<int>("selected");

        // Both images end up selected, and the one report names the Image kind. The text and
        // Shiftcode items stay unselected.
        QTest::newRow("two images") << QByteArray(R"({"ImgItemInfo": [{"ImageAtX": 5}, {"ImageAtX": 500}],
                                                       "TextItemInfo": [{}], "ShiftItemInfo": [{}]})")
                                    << int(Image) << 2;
        // With no image nothing is selected: the report carries NoItem and a null item.
        QTest::newRow("no image") << QByteArray(R"({"TextItemInfo": [{}]})") << int(NoItem) << 0;
    }

    void shouldReportTheSelectionOnceAfterLoading()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(int, selected);

        m_env->writeFile("Spray/label.spr", content);
        Label label;
        label.add(Text); // selected, then cleared by the load
        // QSignalSpy can store an ItemType argument only once the type is registered with the
        // meta-type system.
        qRegisterMetaType<ItemType>();
        QSignalSpy reports(&label.scene, &GraphicsScene::curSelectItem);
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        // Argument 0 of the signal is the item and argument 1 is its kind. Exactly one report must
        // arrive, however many items are selected.
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().at(1).value<ItemType>(), ItemType(kind));
        auto *item = reports.first().at(0).value<QGraphicsItem *>();
        QCOMPARE(item != nullptr, selected > 0);
        QCOMPARE(label.scene.selectedItems().size(), selected);
        if (item)
            QVERIFY(label.scene.selectedItems().contains(item));
    }

    // Values a hand-made or damaged file brings are held to what the label area can use, so that nothing turns
    // them into an int that overflows when the label is shown, fitted, banded or saved again.
    void shouldClampValuesBeyondTheLabelArea_data()
    {
        // Each row has the file content, the array key its item is saved under, and the keys whose
        // saved values are checked. Keys not listed in the expected object are not compared.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("array");
        QTest::addColumn<QJsonObject>("expected"); // keys of the saved item

        // INT_MAX as text, spliced into the JSON below. The second row sets scales of ±1e300, a
        // font spacing of INT_MIN and a huge font size.
        const QByteArray max = "2147483647";
        QTest::newRow("text at the int limit")
            << "{\"TextItemInfo\": [{\"TextAtX\": " + max + ", \"TextAtY\": " + max + ", \"TextAtZ\": " + max + "}]}"
            << "TextItemInfo" << QJsonObject { { "TextAtX", 79999 }, { "TextAtY", 79999 }, { "TextAtZ", 1000000 } };
        QTest::newRow("text scales and spacing") << QByteArray(R"({"TextItemInfo": [{"TextHorizontalScale": 1e300,
            "TextVerticalScale": -1e300, "TextFontSpace": -2147483648, "TextFont": "DejaVu Sans,1e30,-1,5,50,0,0,0,0,0"}]})")
                                                 << "TextItemInfo"
                                                 << QJsonObject { { "TextHorizontalScale", 1000 },
                                                        { "TextVerticalScale", -1000 }, { "TextFontSpace", -3000 } };
        // A negative INT_MAX for BarAtY must come back as -3000. The same positive value for
        // BarAtX comes back as 79999.
        QTest::newRow("barcode at the int limit")
            << "{\"BarcodeItemInfo\": [{\"BarAtX\": " + max + ", \"BarAtY\": -" + max + ", \"BarHeight\": " + max
                + ", \"BarIntervalBetweenTextAndBarcode\": " + max + "}]}"
            << "BarcodeItemInfo"
            << QJsonObject { { "BarAtX", 79999 }, { "BarAtY", -3000 }, { "BarHeight", 3000 },
                   { "BarIntervalBetweenTextAndBarcode", 3000 } };
        QTest::newRow("barcode scale beyond any number") << QByteArray(R"({"BarcodeItemInfo": [{"BarScale": 1e308}]})")
                                                         << "BarcodeItemInfo" << QJsonObject { { "BarScale", 2.0 } };
        // A placeholder image with no path asks for 100000 by 100000 and is held to 3000 on each
        // side.
        QTest::newRow("image placeholder asked for 100000")
            << QByteArray(R"({"ImgItemInfo": [{"ImageAtX": 0,
            "ImageAtY": 0, "ImageHeight": 100000, "ImagePixPath": "", "ImageWidth": 100000}]})")
            << "ImgItemInfo" << QJsonObject { { "ImageWidth", 3000 }, { "ImageHeight", 3000 } };
    }
    // The load must succeed, and the scene rect must stay within LabelBounds::MaxPosition plus two
    // label widths plus one. Saving again must write the clamped values, and rendering must not
    // fault.
    void shouldClampValuesBeyondTheLabelArea()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, array);
        QFETCH(QJsonObject, expected);

        m_env->writeFile("Spray/label.spr", content);
        Label label;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        QVERIFY(label.scene.sceneRect().right() <= LabelBounds::MaxPosition + 2 * LabelWidth + 1);
        QVERIFY(label.view.saveSprFile("Spray/saved.spr"));
        const QJsonObject saved = readJson("Spray/saved.spr").value(array).toArray().first().toObject();
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(saved.value(it.key()), it.value());
        // A small image is enough, because the point is that drawing the clamped item does not
        // fault. No pixel is checked.
        QImage image(300, 120, QImage::Format_RGB32);
        QPainter painter(&image);
        label.scene.render(&painter); // drawn without a fault
    }

    void shouldBoundTextStretchesToWhatCanBeDrawn_data()
    {
        // Each row has a file and the horizontal and vertical scales the text item must hold after
        // loading.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");

        // The first two crashed while drawn at one of the scales below: Qt draws the glyph from its cache, and the font
        // library cannot make a picture that long and thin.
        QTest::newRow("squashed to nothing and stretched a hundred times")
            << QByteArray(R"({"TimeItemInfo": [{"TimeAtY": 2147483647, "TimeFontSpace": -2147483648,
            "TimeFont": "DejaVu Sans,-1.02623e+08,2147483647,5,875822056,0,0,0,0,0", "TimeRotate": -134217728,
            "TimeHorizontalScale": 71000000000000, "TimeVerticalScale": -0.0625}]})")
            << 1000.0 << -10.0;
        // The expected scales of 400 and 4 keep a ratio of 100, the same ratio as the 1 and 100 of
        // the last row, which is kept unchanged.
        QTest::newRow("400 times wider than high") << QByteArray(R"({"TextItemInfo": [{"TextContent": "WMmw%&8B@",
            "TextFont": "DejaVu Sans,-1,50,5,50,0,0,0,0,0", "TextHorizontalScale": 400, "TextVerticalScale": 1}]})")
                                                   << 400.0 << 4.0;
        // A vertical stretch of 0 is kept as 0. The horizontal scale, which is not in the file, is
        // expected to be 10.
        QTest::newRow("stretch of 0") << QByteArray(R"({"TextItemInfo": [{"TextContent": "WMmw%&8B@",
            "TextFont": "DejaVu Sans,-1,20,5,50,0,0,0,0,0", "TextVerticalScale": 0}]})")
                                      << 10.0 << 0.0;
        QTest::newRow("as wide as the editor makes it, kept")
            << QByteArray(R"({"TextItemInfo": [{"TextContent": "WMmw%&8B@",
            "TextFont": "DejaVu Sans,-1,50,5,50,0,0,0,0,0", "TextHorizontalScale": 1, "TextVerticalScale": 100}]})")
            << 1.0 << 100.0;
    }
    // The item is found through GraphicsTextAbstract, so the time-item row and the text-item rows
    // share one check.
    void shouldBoundTextStretchesToWhatCanBeDrawn()
    {
        QFETCH(QByteArray, content);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);

        m_env->writeFile("Spray/label.spr", content);
        Label label;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        auto *item = dynamic_cast<GraphicsTextAbstract *>(label.scene.items().value(0));
        QVERIFY(item);
        QCOMPARE(item->horizontalScale(), horizontal);
        QCOMPARE(item->verticalScale(), vertical);
        // At each scale the source area grows so that it still fills the 300 by 120 image. At 0.01
        // it covers 30000 by 12000 units, which draws the stretched glyphs at both very small and
        // large sizes.
        for (const qreal scale : { 0.003, 0.01, 0.03, 0.1, 0.5, 1.0, 4.0 }) {
            QImage image(300, 120, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.scale(scale, scale);
            const QRectF area(0, 0, 300 / scale, 120 / scale);
            label.scene.render(&painter, area, area); // drawn without a fault
        }
    }

    // Saving over an existing file keeps its MasterModeInfo object unchanged. A SceneInfo value
    // that is not an object is dropped.
    void shouldKeepMasterModeAndSceneInfoOfTheOldFile()
    {
        const QJsonObject master { { "Mode", 3 }, { "Heads", QJsonArray { 1, 2 } } };
        writeJson("Spray/kept.spr", QJsonObject { { "MasterModeInfo", master }, { "SceneInfo", "not an object" } });
        Label label;
        QVERIFY(label.view.saveSprFile("Spray/kept.spr"));
        // The second save goes to a new file, so it shows what an empty scene writes when there is
        // no old file to keep anything from.
        QVERIFY(label.view.saveSprFile("Spray/new.spr"));

        const QJsonObject kept = readJson("Spray/kept.spr");
        QCOMPARE(kept.value("MasterModeInfo").toObject(), master);
        QVERIFY(!kept.contains("SceneInfo"));
        // An empty scene: the external data info and nothing else.
        QCOMPARE(kept.keys(), (QStringList { "ExternDataInfo", "MasterModeInfo" }));
        QCOMPARE(readJson("Spray/new.spr"), QJsonObject({ { "ExternDataInfo", QJsonObject { { "ExternMode", 0 } } } }));
    }

    // A file over the label limit (copied from a stick over the current label, which then fails to load) is no
    // label: saving over it takes nothing from it, and does not read it whole.
    void shouldTakeNothingFromAnOldFileOverTheLimit()
    {
        // The file is valid JSON padded with spaces to one byte over MaxLabelFileSize. Its
        // MasterModeInfo must not appear in the new file.
        m_env->writeFile("Spray/big.spr",
            QByteArray(R"({"MasterModeInfo": {"Mode": 3}})").leftJustified(GraphicsView::MaxLabelFileSize + 1, ' '));
        Label label;
        QVERIFY(label.view.saveSprFile("Spray/big.spr"));
        QCOMPARE(readJson("Spray/big.spr"), QJsonObject({ { "ExternDataInfo", QJsonObject { { "ExternMode", 0 } } } }));
    }

    // A time item whose format is the empty string is not written, and the TimeItemInfo key is
    // left out altogether. The text item is still saved.
    void shouldLeaveOutDateItemsWithoutFormat()
    {
        Label label;
        auto *time = static_cast<GraphicsTimeItem *>(label.add(Time));
        time->setTimeFormat(QString());
        label.add(Text);
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        const QJsonObject written = readJson("Spray/label.spr");
        QVERIFY(!written.contains("TimeItemInfo"));
        QCOMPARE(written.value("TextItemInfo").toArray().size(), 1);
    }

    // Within one array items are written from the highest z down. The text at z 2 comes before the
    // one at z 1. The barcode at z 3 goes into its own array and does not affect the text order.
    void shouldWriteEachArrayTopmostFirst()
    {
        Label label;
        auto *below = static_cast<GraphicsTextItem *>(label.add(Text));
        below->setPlainText("below");
        below->setZValue(1);
        label.add(Barcode)->setZValue(3);
        auto *above = static_cast<GraphicsTextItem *>(label.add(Text));
        above->setPlainText("above");
        above->setZValue(2);
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));

        QStringList texts;
        for (const QJsonValue &value : readJson("Spray/label.spr").value("TextItemInfo").toArray())
            texts.append(value.toObject().value("TextContent").toString());
        QCOMPARE(texts, (QStringList { "above", "below" }));
    }

    // Items of equal z are stacked in the order they were added: a save and a load must not turn that round, or a
    // barcode's white picture ends up over the item it was placed under.
    void shouldKeepTheStackingOfEqualZThroughSaveAndLoad_data()
    {
        // Each row adds two items of one kind at the same z.
        QTest::addColumn<int>("kind");
        QTest::newRow("barcodes") << int(Barcode);
        QTest::newRow("texts") << int(Text);
        QTest::newRow("images") << int(Image);
    }

    void shouldKeepTheStackingOfEqualZThroughSaveAndLoad()
    {
        QFETCH(int, kind);
        Label label;
        QGraphicsItem *first = label.add(ItemType(kind));
        QGraphicsItem *second = label.add(ItemType(kind));
        first->setPos(10, 20);
        second->setPos(40, 50);
        first->setZValue(0);
        second->setZValue(0);
        // With equal z the later item is on top. Qt::DescendingOrder lists the topmost item first,
        // so the expected order is the second item, then the first.
        const QList<QPointF> saved { second->pos(), first->pos() };
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));

        // Loading and saving twice in a row checks that the order holds on every round trip, not
        // only the first.
        for (int load = 0; load < 2; ++load) {
            QVERIFY(label.view.loadSprFile("Spray/label.spr"));
            QList<QPointF> loaded;
            for (QGraphicsItem *item : label.scene.items(Qt::DescendingOrder))
                loaded.append(item->pos());
            QCOMPARE(loaded, saved);
            QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        }
    }

    // Each new item goes to the right of the last one, so a label of a few items already reaches past the 3000
    // units of the label area; the label grows there and must keep its items where they were.
    void shouldKeepItemsPlacedBeyondTheLabelAreaWhereTheyWere()
    {
        Label label;
        // Each of these eight items lands to the right of the one before it. The image is then
        // placed at x 5200, well past the 3000-unit label width.
        for (ItemType kind : { Text, Barcode, Time, SN, Shiftcode, Text, Barcode, Text })
            label.add(kind);
        label.add(Image)->setPos(5200, 40);
        QVERIFY(label.scene.itemsBoundingRect().right() > LabelWidth);
        QList<QPointF> saved;
        for (QGraphicsItem *item : label.scene.items(Qt::AscendingOrder))
            saved.append(item->pos());
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));

        Label copy;
        QVERIFY(copy.view.loadSprFile("Spray/label.spr"));
        QList<QPointF> loaded;
        for (QGraphicsItem *item : copy.scene.items(Qt::AscendingOrder))
            loaded.append(item->pos());
        // Items come back grouped by kind, so their stacking order can differ from the original.
        // Sorting both lists by x compares the positions themselves.
        std::sort(saved.begin(), saved.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        std::sort(loaded.begin(), loaded.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        QCOMPARE(loaded, saved);
    }
    // The item is marked extern only through setData, not bound through the scene. The save finds
    // no bound IDs, writes mode 0 with no sequence, clears the item's flag and empties the data
    // list.
    void shouldDropExternalModeWithoutBoundItems()
    {
        Label label;
        QGraphicsItem *text = label.add(Text);
        text->setData(DataKeyIsExtern, true);
        label.scene.m_datamanage.m_externMode = 1;
        label.scene.m_datamanage.m_datalist = { { "a" } };
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));

        const QJsonObject written = readJson("Spray/label.spr");
        QCOMPARE(written.value("ExternDataInfo").toObject(), QJsonObject({ { "ExternMode", 0 } }));
        QVERIFY(!written.contains("ExternDataSequance"));
        QCOMPARE(text->data(DataKeyIsExtern), QVariant(false));
        QVERIFY(label.scene.m_datamanage.m_datalist.isEmpty());
    }

    // With mode 0 and no file, the save unbinds the item and emits externDataContainerSizeChanged
    // once. Binding again must set the flag and the ID Text0 anew, and with mode 1 set the next
    // save writes the binding.
    void shouldLetAnItemBeBoundAgainAfterSavingWithoutASource()
    {
        // Bound, but no source chosen: the save drops the binding, and binding the item again must take.
        Label label;
        QGraphicsItem *text = label.add(Text);
        label.scene.needExternDataSlot(text, true);
        QSignalSpy changed(&label.scene, &GraphicsScene::externDataContainerSizeChanged);
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        QCOMPARE(text->data(DataKeyIsExtern), QVariant(false));
        QVERIFY(label.scene.m_datamanage.externItemIDs().isEmpty());
        QCOMPARE(changed.count(), 1);

        label.scene.needExternDataSlot(text, true);
        QCOMPARE(text->data(DataKeyIsExtern), QVariant(true));
        QCOMPARE(label.scene.m_datamanage.externItemIDs(), QStringList { "Text0" });
        label.scene.m_datamanage.m_externMode = 1;
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        const QJsonObject written = readJson("Spray/label.spr");
        QCOMPARE(written.value("ExternDataSequance").toObject(), QJsonObject({ { "F0", "Text0" } }));
        QCOMPARE(written.value("TextItemInfo").toArray().first().toObject().value("TextIsExtern"), QJsonValue(true));
    }

    // Saves a small label first and keeps its bytes. A larger label must then fail to be saved
    // over it without changing those bytes.
    void shouldKeepTheOldFileWhenWritingFails()
    {
        Label label;
        label.add(Text);
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        const QByteArray before = [] {
            QFile file("Spray/label.spr");
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        label.add(Text);
        label.add(Time);

        // Writes beyond 64 bytes fail (as on a full disk) while the limit holds.
        rlimit old {};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old;
        tight.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        const bool saved = label.view.saveSprFile("Spray/label.spr");
        // The limit and the handler are restored before any QVERIFY. A failing check returns from
        // the test, and the limit would otherwise stay on for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!saved);
        QFile file("Spray/label.spr");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        const QStringList messages = MessageProbe::take();
        QCOMPARE(messages.size(), 1);
        // Exactly one message is reported. Only its start is compared, because the system's error
        // text follows the newline.
        QVERIFY(messages.first().startsWith("Cannot write file Spray/label.spr:\n"));
    }

    // A bound item can take a cell of any size from a data file; a label the reader would refuse as too large is
    // not written over the one on disk.
    void shouldNotWriteALabelTooLargeToBeReadAgain()
    {
        // One data line of MaxLabelFileSize 'A' characters. A barcode bound to it carries the
        // whole cell into the label, which pushes the JSON over the limit.
        m_env->writeFile("Spray/big.txt", QByteArray(GraphicsView::MaxLabelFileSize, 'A') + "\n");
        Label label;
        QGraphicsItem *barcode = label.add(Barcode);
        label.scene.needExternDataSlot(barcode, true);
        ExternDataManage &data = label.scene.m_datamanage;
        data.m_externMode = 1;
        // The first save has no line loaded yet, so it is small. Its bytes are kept to check that
        // the refused save below leaves them as they are.
        QVERIFY(label.view.saveSprFile("Spray/label.spr"));
        const QByteArray before = [] {
            QFile file("Spray/label.spr");
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        QCOMPARE(data.readExternalFile("Spray/big.txt"), ReadSuccess);
        // loadExternLine puts the current data line into the bound barcode, so the next save would
        // carry the large cell.
        label.scene.loadExternLine();
        QVERIFY(!label.view.saveSprFile("Spray/label.spr"));

        QCOMPARE(
            MessageProbe::take(), QStringList { "File Spray/label.spr is too large to be a label (more than 16 MB)." });
        QFile file("Spray/label.spr");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // The kept file must still load, showing that the refused save left a readable label
        // behind.
        Label copy;
        QVERIFY(copy.view.loadSprFile("Spray/label.spr"));
    }

    void shouldReportAFileThatCannotBeOpenedForWriting()
    {
        Label label;
        label.add(Text);
        // The folder does not exist, so the file cannot be opened for writing. Exactly one message
        // names the path.
        QVERIFY(!label.view.saveSprFile("Spray/no such folder/label.spr"));
        const QStringList messages = MessageProbe::take();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith("Cannot write file Spray/no such folder/label.spr:\n"));
    }

    // A counter of the run keeps its value from one label to the next: a label read again (as the main window does
    // after the counter page, while printing) shows that value at once, not the number it held before it was bound.
    void shouldShowTheCounterValueRightAfterLoading()
    {
        // Counter 91 has six digits with '0' as the prefix character, so the value 500 must show
        // as "000500".
        writeJson("Spray/serial.spr",
            QJsonObject { { "CntItemInfo",
                QJsonArray { QJsonObject { { "SNcounterID", 91 }, { "SNdigits", 6 }, { "SNpreFixChar", "0" } } } } });
        Label label;
        QVERIFY(label.view.loadSprFile("Spray/serial.spr"));
        // findCounter takes a pointer to a one-byte ID, so the ID is held in a char.
        const char id = 91;
        Counter *counter = findCounter(&id);
        QVERIFY(counter);
        // The value is set as the counter page sets it, then settle() and the change signal
        // follow.
        counter->CurValue = 500; // as the counter page sets it
        counter->settle();
        emit counter->counterDataChanged();

        // Reading the same label again into the same scene, and into a new one, must both show 500
        // at once.
        QVERIFY(label.view.loadSprFile("Spray/serial.spr"));
        const QList<QGraphicsItem *> serials = label.itemsOf(SerialNumberItemType);
        QCOMPARE(serials.size(), 1);
        QCOMPARE(static_cast<GraphicsSerialNumberItem *>(serials.first())->toPlainText(), QStringLiteral("000500"));
        Label other;
        QVERIFY(other.view.loadSprFile("Spray/serial.spr"));
        QCOMPARE(static_cast<GraphicsSerialNumberItem *>(other.itemsOf(SerialNumberItemType).first())->toPlainText(),
            QStringLiteral("000500"));
    }

    // The two files share counter 77, and a.spr also asks for counter 0.
    void shouldBindSerialNumbersToSharedCounters()
    {
        writeJson("Spray/a.spr",
            QJsonObject { { "CntItemInfo",
                QJsonArray { QJsonObject { { "SNcounterID", 0 } }, QJsonObject { { "SNcounterID", 77 } } } } });
        writeJson(
            "Spray/b.spr", QJsonObject { { "CntItemInfo", QJsonArray { QJsonObject { { "SNcounterID", 77 } } } } });
        Label a;
        Label b;
        QVERIFY(a.view.loadSprFile("Spray/a.spr"));
        const int listed = counterList.size();
        QVERIFY(b.view.loadSprFile("Spray/b.spr"));
        // Loading b.spr must not add a counter to counterList, because 77 is already listed after
        // a.spr.
        QCOMPARE(counterList.size(), listed);

        const char one = 1;
        const char shared = 77;
        // The test expects a counter with ID 1 to be listed after a.spr is loaded.
        QVERIFY(findCounter(&one));
        Counter *counter = findCounter(&shared);
        QVERIFY(counter);
        counter->CurValue = 42;
        // Emitting the change on the shared counter must update one serial item in each label to
        // "000042". Exactly one per label must match.
        emit counter->counterDataChanged();
        const auto itemText
            = [](QGraphicsItem *item) { return static_cast<GraphicsSerialNumberItem *>(item)->toPlainText(); };
        for (Label *label : { &a, &b }) {
            int showing = 0;
            for (QGraphicsItem *item : label->itemsOf(SerialNumberItemType))
                showing += itemText(item) == "000042" ? 1 : 0;
            QCOMPARE(showing, 1);
        }
        QCOMPARE(
            int(static_cast<GraphicsSerialNumberItem *>(b.itemsOf(SerialNumberItemType).first())->m_counterId), 77);
    }

    // saveSceneCounters returns false for a scene with no serial items.
    void shouldWriteTheCounterFileOfTheSceneCounters()
    {
        Label label;
        QVERIFY(!label.view.saveSceneCounters("empty.spr"));
        // IDs 4, 2 and 4 are given to three serial items. The file written under
        // deviceRoot/counterFiles lists the IDs sorted with no repeats, and the expected list also
        // starts with 0.
        for (char id : { 4, 2, 4 })
            static_cast<GraphicsSerialNumberItem *>(label.add(SN))->m_counterId = id;
        label.add(Text);
        QVERIFY(label.view.saveSceneCounters("label.spr"));
        const QJsonArray counters
            = readJson(m_env->deviceRoot() + "/counterFiles/label.spr").value("CounterInfo").toArray();
        QStringList ids;
        for (const QJsonValue &value : counters)
            ids.append(QString::number(value.toObject().value("CounterID").toInt()));
        QCOMPARE(ids, (QStringList { "0", "2", "4" }));
    }

    // The sequence is replaced by one with keys F0 and F2. Preview mode keeps the data file from
    // being read. The test expects two slots: Text0 and an empty one, with Text2 not taken.
    void shouldTakeTheBindingOrderAsStored()
    {
        QJsonObject root = fileModeLabel("Spray/none.txt", {});
        root.insert("ExternDataSequance", QJsonObject { { "F0", "Text0" }, { "F2", "Text2" } });
        root.insert("ExternDataInfo", QJsonObject { { "ExternMode", 1 } });
        writeJson("Spray/label.spr", root);
        Label label;
        label.view.m_previewMode = 1;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        QCOMPARE(label.scene.m_datamanage.m_externItemIDs, (QStringList { "Text0", QString() }));
    }

    // Only the mode and sequence are in the file. Every file-mode field the scene held before,
    // such as file name and line numbers, must be reset to empty or zero. The empty file name then
    // gives the "cannot find" message.
    void shouldTakeMissingFileModeKeysAsZero()
    {
        writeJson("Spray/label.spr",
            QJsonObject { { "ExternDataInfo", QJsonObject { { "ExternMode", 1 } } },
                { "ExternDataSequance", QJsonObject { { "F0", "Text0" } } } });
        Label label;
        ExternDataManage &data = label.scene.m_datamanage;
        data.m_fileName = "Spray/earlier.txt";
        data.m_currentLine = 4;
        data.m_startLine = 2;
        data.m_endLine = 10;
        data.m_jobCompleteType = 1;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));

        QCOMPARE(data.m_externMode, 1);
        QCOMPARE(data.m_fileName, QString());
        QCOMPARE(data.m_currentLine, 0);
        QCOMPARE(data.m_startLine, 0);
        QCOMPARE(data.m_endLine, 0);
        QCOMPARE(data.m_jobCompleteType, 0);
        QCOMPARE(MessageProbe::take(), QStringList { "Can not find the external data file!" });
    }

    // A label that binds no items, read into the scene that held a bound one (as the main window does): its next
    // save must not take over the other label's binding.
    void shouldNotCarryABindingIntoALabelWithoutOne_data()
    {
        // An empty object means the plain label is written with no ExternDataInfo at all.
        QTest::addColumn<QJsonObject>("info"); // empty: the label has no external data object

        QTest::newRow("no external data object") << QJsonObject();
        QTest::newRow("data file, no bound items")
            << QJsonObject { { "ExternMode", 1 }, { "ExternFileName", "Spray/own.txt" } };
        QTest::newRow("serial port, no bound items") << QJsonObject { { "ExternMode", 2 } };
    }

    void shouldNotCarryABindingIntoALabelWithoutOne()
    {
        QFETCH(QJsonObject, info);
        m_env->writeFile("Spray/bound.txt", "a,1\nb,2\n");
        m_env->writeFile("Spray/own.txt", "x\n");
        // The bound label binds Text0 and Text1 to two data columns. The plain label's only text
        // reuses the ID Text0 but is not bound.
        writeJson("Spray/bound.spr", fileModeLabel("Spray/bound.txt", { "Text0", "Text1" }));
        // Its own text carries the ID the other label bound.
        QJsonObject plain { { "TextItemInfo",
            QJsonArray { QJsonObject { { "TextID", "Text0" }, { "TextContent", "fixed" } } } } };
        if (!info.isEmpty())
            plain.insert("ExternDataInfo", info);
        writeJson("Spray/plain.spr", plain);

        Label label;
        QVERIFY(label.view.loadSprFile("Spray/bound.spr"));
        QVERIFY(label.view.loadSprFile("Spray/plain.spr"));
        // Messages from the two loads are discarded, because the rows differ in what the plain
        // label's own data info reports.
        MessageProbe::take();
        QVERIFY(label.scene.m_datamanage.externItemIDs().isEmpty());

        // Saving the plain label must write mode 0, no sequence, its own fixed text, and
        // TextIsExtern false for that text.
        QVERIFY(label.view.saveSprFile("Spray/plain.spr"));
        const QJsonObject written = readJson("Spray/plain.spr");
        QVERIFY(!written.contains("ExternDataSequance"));
        QCOMPARE(written.value("ExternDataInfo").toObject(), QJsonObject({ { "ExternMode", 0 } }));
        const QJsonObject text = written.value("TextItemInfo").toArray().first().toObject();
        QCOMPARE(text.value("TextContent").toString(), QStringLiteral("fixed"));
        QCOMPARE(text.value("TextIsExtern"), QJsonValue(false));
    }

    void shouldReadADataFileOncePerProcess()
    {
        // Three lines with two comma-separated fields each load as two columns: {a, b, c} and {1,
        // 2, 3}.
        m_env->writeFile("Spray/once.txt", "a,1\nb,2\nc,3\n");
        writeJson("Spray/label.spr", fileModeLabel("Spray/once.txt", { "Text0", "Text1" }));
        const QVector<QStringList> table { { "a", "b", "c" }, { "1", "2", "3" } };

        Label first;
        QVERIFY(first.view.loadSprFile("Spray/label.spr"));
        QCOMPARE(first.scene.m_datamanage.m_datalist, table);
        QCOMPARE(first.scene.m_datamanage.m_currentLine, 1);
        QCOMPARE(first.scene.m_datamanage.m_endLine, 5);
        QCOMPARE(first.scene.m_datamanage.m_jobCompleteType, 1);
        QVERIFY(externFileCacheContains("Spray/once.txt"));

        // The second load takes the table from memory: the file is not read again.
        QVERIFY(QFile::remove("Spray/once.txt"));
        Label second;
        QVERIFY(second.view.loadSprFile("Spray/label.spr"));
        QCOMPARE(second.scene.m_datamanage.m_datalist, table);
        QCOMPARE(MessageProbe::take(), QStringList());
    }

    void shouldReportDataFileProblems_data()
    {
        // Each row has the data file content (null means none is written), its name, the number of
        // bound items, the one message expected, and whether the file ends up cached.
        QTest::addColumn<QByteArray>("data"); // null: no data file
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("boundItems");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cached");

        QTest::newRow("missing") << QByteArray() << "Spray/missing.txt" << 1 << "Can not find the external data file!"
                                 << false;
        // A .csv ending gives "Unknown Error!", and the file is not cached.
        QTest::newRow("unknown ending") << QByteArray("a,b\n") << "Spray/data.csv" << 1 << "Unknown Error!" << false;
        // One column against two bound items gives the "less than" message. The file is cached all
        // the same.
        QTest::newRow("fewer columns") << QByteArray("a\nb\n") << "Spray/fewer.txt" << 2
                                       << "The number of columns in the file is less than the number of items you "
                                          "create!"
                                       << true;
        QTest::newRow("more columns") << QByteArray("a,b,c\n") << "Spray/more.txt" << 1
                                      << "The number of columns in the file is more than the number of items you "
                                         "create!"
                                      << true;
    }

    void shouldReportDataFileProblems()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, fileName);
        QFETCH(int, boundItems);
        QFETCH(QString, message);
        QFETCH(bool, cached);

        // A null row writes no data file, so the "missing" row really has no file on disk.
        if (!data.isNull())
            m_env->writeFile(fileName, data);
        QStringList ids;
        for (int i = 0; i < boundItems; ++i)
            ids.append(QString("Text%1").arg(i));
        writeJson("Spray/label.spr", fileModeLabel(fileName, ids));

        Label label;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        QCOMPARE(MessageProbe::take(), QStringList { message });
        QCOMPARE(externFileCacheContains(fileName), cached);

        // From the cache the same check is made again.
        if (cached) {
            Label again;
            QVERIFY(again.view.loadSprFile("Spray/label.spr"));
            QCOMPARE(MessageProbe::take(), QStringList { message });
        }
    }

    // In preview the items load but no data file is read. The data list and file name stay empty,
    // and nothing is cached.
    void shouldNotReadDataFilesInPreview()
    {
        m_env->writeFile("Spray/preview.txt", "a,b\n");
        writeJson("Spray/label.spr", fileModeLabel("Spray/preview.txt", { "Text0" }));
        Label label;
        label.view.m_previewMode = 1;
        QVERIFY(label.view.loadSprFile("Spray/label.spr"));
        QCOMPARE(label.scene.items().size(), 1);
        QVERIFY(label.scene.m_datamanage.m_datalist.isEmpty());
        QVERIFY(label.scene.m_datamanage.m_fileName.isEmpty());
        QVERIFY(!externFileCacheContains("Spray/preview.txt"));
    }

    void shouldLeaveTheSerialStateAloneInPreview_data()
    {
        QTest::addColumn<QJsonObject>("info");

        // Only the serial-port row sets a buffer size. The other two rows check that a preview of
        // a label without one resets nothing either.
        QTest::newRow("serial-port label") << QJsonObject { { "ExternMode", 2 }, { "SerialBufferSize", 5 } };
        QTest::newRow("plain label") << QJsonObject { { "ExternMode", 0 } };
        QTest::newRow("no external data info") << QJsonObject();
    }

    // The file list's preview must not change what the printed label saves or reloads next.
    void shouldLeaveTheSerialStateAloneInPreview()
    {
        QFETCH(QJsonObject, info);
        QJsonObject root { { "TextItemInfo", QJsonArray { QJsonObject {} } } };
        if (!info.isEmpty())
            root.insert("ExternDataInfo", info);
        writeJson("Spray/listed.spr", root);
        // These values stand for state held by a label printed earlier. A preview must leave them
        // exactly as they are.
        m_serialDataBufferSize = 10;
        serialExternTable = { { "row 1", "row 2" } };

        Label preview;
        preview.view.m_previewMode = 1;
        QVERIFY(preview.view.loadSprFile("Spray/listed.spr"));
        QCOMPARE(m_serialDataBufferSize, 10);
        QCOMPARE(serialExternTable, (QVector<QStringList> { { "row 1", "row 2" } }));
    }

    // Each row has the buffer size written into the file and the value the load must set. A size
    // below 1 is read as 1.
    void shouldCarrySerialPortTableAcrossSaveAndLoad_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");

        QTest::newRow("kept") << 7 << 7;
        QTest::newRow("zero becomes one") << 0 << 1;
        QTest::newRow("negative becomes one") << -5 << 1;
    }

    void shouldCarrySerialPortTableAcrossSaveAndLoad()
    {
        QFETCH(int, stored);
        QFETCH(int, loaded);

        Label label;
        QGraphicsItem *text = label.add(Text);
        label.scene.needExternDataSlot(text, true);
        label.scene.m_datamanage.m_externMode = 2;
        label.scene.m_datamanage.m_datalist = { { "x", "y" } };
        m_serialDataBufferSize = 3;
        // Saving in mode 2 copies the scene's data list into the global serial table. It writes
        // the global buffer size, 3, as SerialBufferSize.
        QVERIFY(label.view.saveSprFile("Spray/serial.spr"));
        QCOMPARE(serialExternTable, (QVector<QStringList> { { "x", "y" } }));

        QJsonObject root = readJson("Spray/serial.spr");
        QCOMPARE(
            root.value("ExternDataInfo").toObject(), QJsonObject({ { "ExternMode", 2 }, { "SerialBufferSize", 3 } }));
        root.insert("ExternDataInfo", QJsonObject { { "ExternMode", 2 }, { "SerialBufferSize", stored } });
        writeJson("Spray/serial.spr", root);

        Label next;
        // A current line of 4 set before the load must be reset to 0 by a serial-port load.
        next.scene.m_datamanage.m_currentLine = 4;
        QVERIFY(next.view.loadSprFile("Spray/serial.spr"));
        QCOMPARE(next.scene.m_datamanage.m_datalist, (QVector<QStringList> { { "x", "y" } }));
        QCOMPARE(next.scene.m_datamanage.m_currentLine, 0);
        QCOMPARE(m_serialDataBufferSize, loaded);

        // A label without external data info drops the carried table and leaves the mode.
        writeJson("Spray/bare.spr", QJsonObject { { "TextItemInfo", QJsonArray { QJsonObject {} } } });
        // A label without ExternDataInfo empties the serial table but leaves the scene in mode 2.
        QVERIFY(next.view.loadSprFile("Spray/bare.spr"));
        QVERIFY(serialExternTable.isEmpty());
        QCOMPARE(next.scene.m_datamanage.m_externMode, 2);

        // So does a label in mode 0.
        serialExternTable = { { "x" } };
        writeJson("Spray/plain.spr", QJsonObject { { "ExternDataInfo", QJsonObject { { "ExternMode", 0 } } } });
        QVERIFY(next.view.loadSprFile("Spray/plain.spr"));
        QVERIFY(serialExternTable.isEmpty());
    }

    // The data file is read on the thread pool while a progress dialog runs its event loop. The
    // test checks what the view and scene allow during that time.
    void shouldRefuseASecondLoadWhileReadingExternalData()
    {
        m_env->writeFile("Spray/slow.txt", "a\nb\n");
        writeJson("Spray/label.spr", fileModeLabel("Spray/slow.txt", { "Text0" }));
        writeJson("Spray/other.spr", QJsonObject { { "TextItemInfo", QJsonArray { QJsonObject {}, QJsonObject {} } } });

        // Hold the reader back until the dialog is up: the one pool thread is busy until the gate opens
        // (or for 10 s, so that a load that never opens the dialog fails instead of hanging).
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        // With one pool thread, taken by the blocker, the data file read waits in the queue until
        // the gate is released.
        pool->setMaxThreadCount(1);
        QSemaphore gate;
        // tryAcquire gives up after 10000 ms, so the test ends even if the callback below never
        // runs.
        QFuture<void> blocker = QtConcurrent::run([&gate] { gate.tryAcquire(1, 10000); });

        Label label;
        GraphicsView second;
        second.setScene(&label.scene);
        bool dialogShown = false;
        bool secondLoad = true;
        bool saveDuringRead = true;
        // The zero-delay timer fires inside the dialog's event loop, while the read is waiting.
        // From there it checks the dialog's text, tries a load through a second view of the same
        // scene, tries a save, and then opens the gate.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            dialogShown = dialog && dialog->labelText() == "Loading external file...";
            secondLoad = second.loadSprFile("Spray/other.spr");
            saveDuringRead = label.view.saveSprFile("Spray/during.spr");
            gate.release();
        });
        // This call returns only after the read has finished and the dialog has closed.
        const bool loaded = label.view.loadSprFile("Spray/label.spr");
        blocker.waitForFinished();
        // The pool's thread count is restored before any check, so a failing QVERIFY cannot leave
        // the limit of one for later tests.
        pool->setMaxThreadCount(threads);

        QVERIFY(loaded);
        QVERIFY(dialogShown);
        QVERIFY(!secondLoad);
        QVERIFY(!saveDuringRead);
        QVERIFY(!QFile::exists("Spray/during.spr"));
        // One item and the two data rows show that the refused load did not touch the scene. No
        // modal widget may be left open.
        QCOMPARE(label.scene.items().size(), 1);
        QCOMPARE(label.scene.m_datamanage.m_datalist, (QVector<QStringList> { { "a", "b" } }));
        QVERIFY(!QApplication::activeModalWidget());

        // Once the read is done the scene takes loads again.
        QVERIFY(second.loadSprFile("Spray/other.spr"));
        QCOMPARE(label.scene.items().size(), 2);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestLabelFile)
#include "tst_labelfile.moc"
