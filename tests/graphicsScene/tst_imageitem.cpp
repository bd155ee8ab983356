/*
 * Checks how GraphicsImageItem turns a picture file into what it shows: a picture is loaded by
 * path, drawn as a 1-bit pixmap and scaled to m_width by m_height. A missing, undecodable or
 * oversized file instead gives a 240 x 240 placeholder, stretched to the stored size, along with a
 * message. The item also writes itself to a JSON label object and reads itself back. init builds a
 * fresh TestEnvironment holding a two-tone picture before each test. cleanup closes every message
 * MessageProbe recorded, so each test sees only its own messages. A final test pins the sizes
 * reported by GraphicsPixmapAbstract.
 */
#include "graphicsimageitem.h"
#include "graphicspixmapabstract.h"
#include "messageprobe.h"
#include "testenvironment.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <memory>

namespace {
// Number of pixels of the item's painting (selected or not) that are pure blue.
int bluePixels(GraphicsImageItem &item, bool selected)
{
    // The canvas is 4 pixels larger than the bounding rect and painting is shifted by 2, so a
    // frame drawn on or just past the item's edge still lands on the canvas and gets counted.
    QImage canvas(item.boundingRect().size().toSize() + QSize(4, 4), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.translate(2, 2);
    QStyleOptionGraphicsItem option;
    // Selection is the only state set, so the two calls differ in that flag alone.
    if (selected)
        option.state |= QStyle::State_Selected;
    item.paint(&painter, &option, nullptr);
    painter.end();
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += canvas.pixel(x, y) == qRgb(0, 0, 255);
    return count;
}
} // namespace

class TestImageItem : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts with its own environment and a freshly written
    // picture.
    void init()
    {
        m_env.reset(new TestEnvironment);
        // 480 x 200: a dark red left half and a pale yellow right half.
        QImage picture(480, 200, QImage::Format_RGB32);
        // The later two-colour test relies on this split: the dark left half becomes black and the
        // pale right half white.
        picture.fill(qRgb(255, 255, 200));
        QPainter painter(&picture);
        painter.fillRect(0, 0, 240, 200, QColor(120, 0, 0));
        painter.end();
        // The file is written through the environment's full path, but m_picture keeps the
        // relative name, which is the form loadImage and the label object take.
        QVERIFY(picture.save(m_env->filePath(QStringLiteral("Image/picture.png"))));
        m_picture = QStringLiteral("Image/picture.png");
    }

    void cleanup()
    {
        // Messages are closed before the environment goes, so the emptiness checks in the next
        // test are not fooled by this one.
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldShowThePlaceholderOnCreation()
    {
        GraphicsImageItem item;
        QCOMPARE(item.type(), 65542);
        // The placeholder is both the shown and the source pixmap, and the stored size follows it.
        QCOMPARE(item.pixmap().size(), QSize(240, 240));
        QCOMPARE(item.sourcePixmap().size(), QSize(240, 240));
        QCOMPARE(item.m_width, 240);
        QCOMPARE(item.m_height, 240);
        QVERIFY(item.imagePath().isEmpty());
        QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(item.isSelected());
        QVERIFY(!item.data(DataKeyItemID).isValid());
        QVERIFY(!item.data(DataKeyIsExtern).isValid());

        // White with the word drawn in the middle.
        const QImage shown = item.pixmap().toImage();
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(239, 239), qRgb(255, 255, 255));
        // Any non-white pixel on the middle row proves the word was drawn, without depending on
        // the font used.
        bool inked = false;
        for (int x = 0; x < 240 && !inked; ++x)
            inked = shown.pixel(x, 120) != qRgb(255, 255, 255);
        QVERIFY(inked);
        QVERIFY(MessageProbe::shown().isEmpty());
    }

    void shouldLoadPictureAsTwoColourBitmap()
    {
        GraphicsImageItem item;
        item.loadImage(m_picture);
        QCOMPARE(item.imagePath(), m_picture);
        QCOMPARE(item.pixmap().size(), QSize(480, 200));
        // Depth 1 means two colours, so (120, 0, 0) comes out black at x = 10 and (255, 255, 200)
        // comes out white at x = 470.
        QCOMPARE(item.pixmap().depth(), 1);
        QCOMPARE(item.m_width, 480);
        QCOMPARE(item.m_height, 200);
        const QImage shown = item.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(10, 100), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(470, 100), qRgb(255, 255, 255));

        // Setting m_width alone changes nothing on screen until updateScaledPixmap runs; the
        // source keeps its full 480 x 200, so any later rescale starts from the original.
        item.m_width = 240;
        item.updateScaledPixmap();
        QCOMPARE(item.pixmap().size(), QSize(240, 200));
        QCOMPARE(item.sourcePixmap().size(), QSize(480, 200));
        QVERIFY(MessageProbe::shown().isEmpty());
    }

    void shouldShowPlaceholderAndMessageForMissingFile()
    {
        GraphicsImageItem item;
        item.loadImage(m_picture);
        // A failed load brings back the 240 x 240 placeholder and resets the size, yet keeps the
        // earlier path; the message names only the text after the last '/'.
        item.loadImage(QStringLiteral("Image/sub/none.png"));
        QCOMPARE(item.pixmap().size(), QSize(240, 240));
        QCOMPARE(item.m_width, 240);
        QCOMPARE(item.imagePath(), m_picture); // the path is kept
        QCOMPARE(MessageProbe::shown(), QStringList { QStringLiteral("Can not find the file none.png!") });
    }

    // A name from a label file is taken whole: the part before a NUL character is another file.
    void shouldNotFindAPictureWhoseNameHoldsANul()
    {
        GraphicsImageItem item;
        // The expected message is built the same way as the item's: everything after the last '/',
        // so "picture.png", the NUL and "x".
        const QString name = m_picture + QChar(0) + QStringLiteral("x");
        item.loadImage(name);
        QVERIFY(item.imagePath().isEmpty());
        QCOMPARE(MessageProbe::shown(),
            QStringList { QStringLiteral("Can not find the file %1!").arg(name.mid(name.lastIndexOf('/') + 1)) });
    }

    void shouldRoundTripItsLabelObject()
    {
        GraphicsImageItem item;
        item.loadImage(m_picture);
        // Written back as 12 and 250, so positions are truncated to whole numbers; rotation is
        // written as a double.
        item.setPos(12.7, 250.2);
        item.setZValue(3);
        item.setRotation(90);
        item.m_width = 100;
        item.m_height = 50;
        item.updateScaledPixmap();

        QJsonObject written;
        QVERIFY(item.writeItemJson(written));
        QJsonObject expected { { QStringLiteral("ImageAtX"), 12 }, { QStringLiteral("ImageAtY"), 250 },
            { QStringLiteral("ImageAtZ"), 3 }, { QStringLiteral("ImageWidth"), 100 },
            { QStringLiteral("ImageHeight"), 50 }, { QStringLiteral("ImageRotate"), 90.0 },
            { QStringLiteral("ImagePixPath"), m_picture }, { QStringLiteral("ImageIsColorConverse"), false } };
        QCOMPARE(written, expected);

        // The inversion flag is kept and written back; it changes nothing on screen.
        expected.insert(QStringLiteral("ImageIsColorConverse"), true);
        GraphicsImageItem copy;
        QVERIFY(copy.readItemJson(expected));
        QJsonObject again;
        copy.writeItemJson(again);
        QCOMPARE(again, expected);
        QVERIFY(copy.isColorConverse());
        // The copy got only the object, so it rebuilt the 100 x 50 picture from ImagePixPath
        // alone.
        QCOMPARE(copy.pixmap().toImage(), item.pixmap().toImage());
        QVERIFY(MessageProbe::shown().isEmpty());
    }

    void shouldReadOddValues_data()
    {
        // Columns: the object to read, then the expected position, rotation, shown pixmap size (an
        // invalid QSize stands for 0 x 0) and print head mask.
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("mask");

        QTest::newRow("empty object") << QJsonObject() << QPointF(0, 0) << 0.0 << QSize() << 1;
        // 10.5 is not a whole number and reads as 0, while 20.0 is kept; likewise rotation 12.5
        // reads as 0 and 15.0 in the next row is kept.
        QTest::newRow("fractions read as 0") << QJsonObject { { "ImageAtX", 10.5 }, { "ImageAtY", 20.0 },
            { "ImageRotate", 12.5 }, { "ImageWidth", 30 }, { "ImageHeight", 40 } }
                                             << QPointF(0, 20) << 0.0 << QSize(30, 40) << 1;
        QTest::newRow("whole rotation") << QJsonObject { { "ImageRotate", 15.0 }, { "ImageWidth", 30 },
            { "ImageHeight", 40 } } << QPointF(0, 0)
                                        << 15.0 << QSize(30, 40) << 1;
        QTest::newRow("strings read as 0")
            << QJsonObject { { "ImageAtX", "5" }, { "ImageWidth", "30" }, { "ImageHeight", 40 } } << QPointF(0, 0)
            << 0.0 << QSize() << 1;
        // Clamped to the label's longest side.
        QTest::newRow("gigantic size clamped") << QJsonObject { { "ImageWidth", 2000000000 }, { "ImageHeight", 10 } }
                                               << QPointF(0, 0) << 0.0 << QSize(3000, 10) << 1;
        // An empty path gives the placeholder; 100000 a side is clamped to 3000, which covers
        // every band, so the mask is 15.
        QTest::newRow("placeholder asked for 100000")
            << QJsonObject { { "ImagePixPath", "" }, { "ImageWidth", 100000 }, { "ImageHeight", 100000 } }
            << QPointF(0, 0) << 0.0 << QSize(3000, 3000) << 15;
        // X of 2147483647 ends at 79999 and Y of the int minimum at -3000, so both are clamped
        // rather than wrapped; Z is bounded by the check below.
        QTest::newRow("positions at the int limits") << QJsonObject { { "ImageAtX", 2147483647 },
            { "ImageAtY", -2147483647 - 1 }, { "ImageAtZ", 2147483647 }, { "ImageWidth", 30 }, { "ImageHeight", 40 } }
                                                     << QPointF(79999, -3000) << 0.0 << QSize(30, 40) << 1;
        // A negative width leaves nothing to show: the pixmap is 0 x 0.
        QTest::newRow("negative size clamped")
            << QJsonObject { { "ImageWidth", -5 }, { "ImageHeight", 10 } } << QPointF(0, 0) << 0.0 << QSize() << 1;
        // The item spans y 250 to 350; with bands 300 tall, as in the view tests, it crosses the
        // line at 300 and touches bands 1 and 2, so the mask is 3.
        QTest::newRow("across two bands")
            << QJsonObject { { "ImageAtY", 250 }, { "ImageWidth", 30 }, { "ImageHeight", 100 } } << QPointF(0, 250)
            << 0.0 << QSize(30, 100) << 3;
    }

    void shouldReadOddValues()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QPointF, pos);
        QFETCH(qreal, rotation);
        QFETCH(QSize, shown);
        QFETCH(int, mask);

        GraphicsImageItem item;
        QVERIFY(item.readItemJson(object));
        QCOMPARE(item.pos(), pos);
        QCOMPARE(item.rotation(), rotation);
        QCOMPARE(item.pixmap().size(), shown.isValid() ? shown : QSize(0, 0));
        QCOMPARE(int(item.printHeadMask()), mask);
        // These ranges must hold for every row, whatever the object held.
        QVERIFY(item.m_width >= 0 && item.m_width <= 3000);
        QVERIFY(item.m_height >= 0 && item.m_height <= 3000);
        QVERIFY(item.zValue() <= 1000000);
        // No row produces a message, not even the placeholder row with its empty path.
        QVERIFY(MessageProbe::shown().isEmpty());
    }

    // A picture is measured before it is decoded: one over 8192 pixels a side is refused with a message, and the
    // item keeps its placeholder. A folder at the path, or a file that does not decode, is no picture either.
    void shouldRefuseAPictureTooLargeToLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // A picture of 30000 x 30000 pixels in 68 bytes (its data is cut short), and one just over the limit.
        QTest::newRow("30000 x 30000") << QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200007530000075300802000000e9456fed"
            "0000000b49444154789c63604005000010000139bd8f650000000049454e44ae426082")
                                       << "The picture big.png is too large (30000 x 30000 pixels; at most 8192 on "
                                          "each side).";
        QTest::newRow("8193 x 2") << QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200002001000000020802000000907faea7"
            "0000000b49444154789c63604005000010000139bd8f650000000049454e44ae426082")
                                  << "The picture big.png is too large (8193 x 2 pixels; at most 8192 on each side).";
        // Empty content makes the test create a folder at the path instead of a file.
        QTest::newRow("a folder") << QByteArray() << "Can not find the file big.png!";
        // A picture that cannot be decoded would leave an item of 0 x 0 that can be neither seen nor selected.
        QTest::newRow("damaged") << QByteArray("\x89PNG\r\n\x1a\nnot really") << "The picture big.png cannot be read.";
        QTest::newRow("no picture") << QByteArray("hello") << "The picture big.png cannot be read.";
    }
    void shouldRefuseAPictureTooLargeToLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (content.isEmpty())
            QVERIFY(QDir().mkpath(QStringLiteral("Image/big.png")));
        else
            m_env->writeFile(QStringLiteral("Image/big.png"), content);

        GraphicsImageItem item;
        // A good picture is loaded first, so the test also shows that a refused file does not
        // leave that earlier picture in place: the source must be the 240 x 240 placeholder,
        // stretched to the stored 120 x 60.
        item.loadImage(m_picture);
        item.readItemJson({ { "ImagePixPath", "Image/big.png" }, { "ImageWidth", 120 }, { "ImageHeight", 60 } });
        QCOMPARE(MessageProbe::shown(), QStringList { message });
        QCOMPARE(item.pixmap().size(), QSize(120, 60));
        QCOMPARE(item.sourcePixmap().size(), QSize(240, 240)); // the placeholder
    }

    // A file that is there but refused (chosen on the image panel over an earlier picture) is the item's picture
    // from then on: the label must not bring the earlier picture back where the editor showed the placeholder.
    void shouldKeepTheRefusedPictureItShows_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << QByteArray("\x89PNG\r\n\x1a\nnot really") << "The picture new.png cannot be read.";
        QTest::newRow("too large") << QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200002001000000020802000000907faea7"
            "0000000b49444154789c63604005000010000139bd8f650000000049454e44ae426082")
                                   << "The picture new.png is too large (8193 x 2 pixels; at most 8192 on each side).";
    }
    void shouldKeepTheRefusedPictureItShows()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString chosen = QStringLiteral("Image/new.png");
        m_env->writeFile(chosen, content);

        GraphicsImageItem item;
        item.loadImage(m_picture);
        item.loadImage(chosen);
        // take() returns the messages and clears them, so the second take below sees only what
        // re-reading the label produced.
        QCOMPARE(MessageProbe::take(), QStringList { message });
        QCOMPARE(item.sourcePixmap().size(), QSize(240, 240));
        // The refused path replaces the earlier one, unlike the missing-file case, where the old
        // path stays.
        QCOMPARE(item.imagePath(), chosen);

        QJsonObject written;
        item.writeItemJson(written);
        GraphicsImageItem again;
        // Reading the written object must give the same message again and an identical placeholder
        // image.
        again.readItemJson(written);
        QCOMPARE(again.imagePath(), chosen);
        QCOMPARE(again.sourcePixmap().size(), QSize(240, 240));
        QCOMPARE(again.pixmap().toImage(), item.pixmap().toImage());
        QCOMPARE(MessageProbe::take(), QStringList { message });
    }

    // Pictures seen before come from a cache by path, time and size: a "%" sequence in a file name must not let
    // one picture's entry stand for another's.
    void shouldShowEachPictureWhateverItsNameHolds()
    {
        QImage black(48, 20, QImage::Format_RGB32);
        black.fill(Qt::black);
        QImage white(48, 20, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QString first = QStringLiteral("Image/logo%3.bmp");
        QVERIFY(black.save(first));
        // Both pictures are 48 x 20 in the same format, so their files have equal sizes; the
        // second name holds that size in digits, and the check below confirms the sizes match.
        const qint64 size = QFileInfo(first).size();
        const QString second = QStringLiteral("Image/logo%1.bmp").arg(size);
        QVERIFY(white.save(second));
        QCOMPARE(QFileInfo(second).size(), size);
        // Copied together onto a stick: the same modification time.
        const QDateTime time(QDate(2026, 1, 2), QTime(3, 4, 6));
        for (const QString &path : { first, second }) {
            // The file is opened so that its modification time can be set; afterwards, path is the
            // only thing that tells the two files apart.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        }

        GraphicsImageItem blackItem;
        blackItem.loadImage(first);
        GraphicsImageItem whiteItem;
        whiteItem.loadImage(second);
        // Each item must show its own colour, proving neither picture was served in place of the
        // other.
        QCOMPARE(blackItem.pixmap().toImage().pixel(5, 5), qRgb(0, 0, 0));
        QCOMPARE(whiteItem.pixmap().toImage().pixel(5, 5), qRgb(255, 255, 255));
    }

    void shouldStretchPlaceholderOfMissingPicture()
    {
        GraphicsImageItem item;
        // Read from a label, a missing file keeps its path, and the placeholder is stretched to
        // the stored 300 x 60.
        item.readItemJson({ { "ImagePixPath", "Image/gone.bmp" }, { "ImageWidth", 300 }, { "ImageHeight", 60 } });
        QCOMPARE(item.imagePath(), QStringLiteral("Image/gone.bmp"));
        QCOMPARE(item.pixmap().size(), QSize(300, 60));
        QCOMPARE(MessageProbe::shown(), QStringList { QStringLiteral("Can not find the file gone.bmp!") });
    }

    void shouldFrameOnlyWhenSelected()
    {
        GraphicsImageItem item;
        QCOMPARE(bluePixels(item, false), 0);
        // Selected, the item draws more than 800 pure blue pixels; unselected, none.
        QVERIFY(bluePixels(item, true) > 4 * 200);
    }

    void shouldReserveThePixmapBaseType()
    {
        GraphicsPixmapAbstract base;
        QCOMPARE(base.type(), 65624);
        // The default bounding rect is 200 x 200; after setRect the test pins a bounding rect of
        // 1000 x 300, and renderToPixmap returns that same size.
        QCOMPARE(base.boundingRect(), QRectF(0, 0, 200, 200));
        base.setRect(QRectF(0, 0, 50, 50));
        QCOMPARE(base.boundingRect(), QRectF(0, 0, 1000, 300));
        QCOMPARE(base.renderToPixmap().size(), QSize(1000, 300));
    }

private:
    // Replaced in init and dropped in cleanup, so no environment outlives its test.
    std::unique_ptr<TestEnvironment> m_env;
    // The relative name of the picture written in init, as handed to loadImage.
    QString m_picture;
};

QTEST_MAIN(TestImageItem)
#include "tst_imageitem.moc"
