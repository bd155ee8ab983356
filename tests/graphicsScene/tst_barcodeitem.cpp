/*
 * Qt Test cases for BarcodeItem, the label item that encodes its content with zint and caches the
 * result as a pixmap. Most cases drive the item through its setters or through readItemJson and
 * writeItemJson, then check the zint state and the pixmap: its size, its pixels, or its cache key.
 * A failed encode shows a fixed-size error picture, so several cases detect the error state by
 * comparing the pixmap size with ErrorImageSize. Scan-back cases render the symbol, save it as a
 * PNG in the test environment's folder and decode it with the external zbarimg tool; they skip
 * when that tool is not on the path.
 */
#include "barcodeitem.h"
#include "testenvironment.h"

#include <QGraphicsScene>
#include <QJsonArray>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using Zint::QZint;

// Size of the picture the item shows when zint reports an error; comparing against it tells the
// error picture from a symbol.
const QSize ErrorImageSize(800, 300);

// True when any pixel of area that lies inside the image is darker than mid-grey; parts of area
// outside the image are ignored.
bool hasDarkPixel(const QImage &image, const QRect &area)
{
    // Clipping lets callers pass rectangles reaching past the image, such as one starting at the
    // symbol's edge and as wide as the whole image; an empty intersection skips both loops and
    // gives false.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// The test object: m_env and m_zbarimg are set once in initTestCase and shared by every case that
// follows.
class TestBarcodeItem : public QObject
{
    Q_OBJECT

private:
    // The barcode on a white quiet zone, read back by an independent decoder; empty when it reads nothing.
    QString decode(const QPixmap &pixmap, const QString &name)
    {
        // The 80 extra pixels give a 40-pixel white margin on every side, so the decoder finds a
        // quiet zone even when the pixmap's own margin is thin.
        QImage image(pixmap.width() + 80, pixmap.height() + 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPixmap(40, 40, pixmap);
        painter.end();
        // Named after the data tag, so each row's rendering stays on disk under its own name.
        const QString file = m_env->filePath(name + ".png");
        if (!image.save(file))
            return QString();
        // zbarimg prints only the decoded data with --raw, and -q suppresses its status lines, so
        // standard output is exactly the text to compare.
        QProcess zbar;
        zbar.start(m_zbarimg, { "--raw", "-q", file });
        // A decoder that hangs or fails to finish within 30 s counts as reading nothing.
        if (!zbar.waitForFinished(30000))
            return QString();
        QString text = QString::fromUtf8(zbar.readAllStandardOutput());
        // Only the one newline zbarimg appends is removed; any other trailing text stays part of
        // the result.
        if (text.endsWith('\n'))
            text.chop(1);
        return text;
    }

    // Owns the temporary folder for the whole run; the decoded PNG files are written there.
    std::unique_ptr<TestEnvironment> m_env;
    // Empty when zbarimg is not installed; scan-back checks then skip or are left out.
    QString m_zbarimg;

private slots:
    void initTestCase()
    {
        m_env.reset(new TestEnvironment);
        // Looked up once; every later case reads the cached result instead of searching the path
        // again.
        m_zbarimg = QStandardPaths::findExecutable("zbarimg");
    }

    // A default-constructed item is a QR Code of the sample content at scale 2.0, GS1 input off,
    // automatic height and size, movable and selectable.
    void shouldStartAsQrCodeOfTheSampleNumber()
    {
        BarcodeItem item;
        QCOMPARE(item.type(), 65540);
        QCOMPARE(item.zint().symbol(), 58);
        QCOMPARE(item.displayText(), QString("123456"));
        QCOMPARE(item.previousContent(), QString("123456"));
        QCOMPARE(item.zint().scale(), 2.0f);
        QVERIFY(!item.zint().showText());
        QCOMPARE(item.zint().inputMode(), 1);
        QCOMPARE(item.zint().height(), 0.0f);
        QCOMPARE(item.barSize(), 0);
        QCOMPARE(item.zint().option1(), -1);
        QCOMPARE(item.zint().textPosition(), 1);
        QCOMPARE(item.zint().textInterval(), 0);
        // Flags are tested bit by bit, so other flags set on the item do not affect the result.
        QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(!item.isSelected());
        // 21 x 21 modules, 2 x scale vector units each, painted at the scale again, plus the 5-pixel margins.
        QCOMPARE(item.pixmap().size(), QSize(178, 178));
        // The head mask at the default position; at y 250 in a 400-by-600 scene the same item
        // reports 3, so the mask depends on where the item lies.
        QCOMPARE(int(item.printHeadMask()), 1);
    }

    // Each row gives a symbology code, a size option, content, whether encoding must fail and a
    // fragment the zint error text must contain.
    void shouldEncodeOrReportTheError_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("errorNumber");

        // An empty errorNumber matches any error text, because QString::contains with an empty
        // string is true; such rows check only that an error occurred.
        QTest::newRow("EAN-13") << 13 << 0 << "123456789012" << false << "";
        QTest::newRow("EAN-13 letters") << 13 << 0 << "12345A" << true << "";
        QTest::newRow("EAN-14") << 72 << 0 << "1234567890123" << false << "";
        QTest::newRow("EAN-14 letters") << 72 << 0 << "ABC" << true << "";
        QTest::newRow("UPC-A") << 34 << 0 << "12345678901" << false << "";
        QTest::newRow("UPC-A too long") << 34 << 0 << "123456789012345" << true << "";
        QTest::newRow("UPC-E") << 37 << 0 << "0123456" << false << "";
        QTest::newRow("UPC-E number system 1") << 37 << 0 << "1234567" << false << "";
        // The UPC-E rows show that only number systems 0 and 1 are accepted, with or without a
        // check digit or an add-on.
        QTest::newRow("UPC-E number system 2") << 37 << 0 << "2234567" << true << "number system";
        QTest::newRow("UPC-E number system 9 with check digit") << 37 << 0 << "92345673" << true << "number system";
        QTest::newRow("UPC-E number system 2 with add-on") << 37 << 0 << "2234567+12" << true << "number system";
        QTest::newRow("Code 39") << 8 << 0 << "ABC-123" << false << "";
        QTest::newRow("Code 39 parentheses") << 8 << 0 << "A(1)" << true << "324";
        QTest::newRow("Code 93") << 25 << 0 << "Code93" << false << "";
        QTest::newRow("Code 128") << 20 << 0 << "f(x) = 1" << false << "";
        QTest::newRow("Code 128 outside Latin-1") << 20 << 0 << "中文" << true << "204";
        QTest::newRow("GS1-128") << 16 << 0 << "(01)09501101530003(10)AB12" << false << "";
        QTest::newRow("GS1-128 without AI") << 16 << 0 << "123" << true << "252";
        QTest::newRow("ITF-14") << 89 << 0 << "1234567890123" << false << "";
        QTest::newRow("ITF-14 letters") << 89 << 0 << "12AB" << true << "";
        QTest::newRow("PDF417") << 55 << 0 << "PDF417 (text)" << false << "";
        QTest::newRow("QR Code UTF-8") << 58 << 0 << "中文 text" << false << "";
        // Size option 1 fixes the QR version; 60 digits do not fit in it, while automatic size 0
        // would grow the symbol.
        QTest::newRow("QR Code version 1 overfull") << 58 << 1 << QString(60, '7') << true << "";
        QTest::newRow("QR Code version 3") << 58 << 3 << "123" << false << "";
        QTest::newRow("Data Matrix automatic") << 71 << 0 << "DM 123" << false << "";
        // For Data Matrix the size option picks a fixed symbol size, here large enough for the six
        // characters.
        QTest::newRow("Data Matrix 40 x 40") << 71 << 12 << "DM 123" << false << "";
        QTest::newRow("Data Matrix 10 x 10 overfull") << 71 << 1 << "ABCDEFGHIJ" << true << "";
    }

    // Checks that zint's error flag and the error picture agree with the row, and that the display
    // text always keeps the given content, failing or not.
    void shouldEncodeOrReportTheError()
    {
        QFETCH(int, symbology);
        QFETCH(int, size);
        QFETCH(QString, content);
        QFETCH(bool, fails);
        QFETCH(QString, errorNumber);

        BarcodeItem item;
        item.setBarMode(symbology);
        item.setBarSize(size);
        item.setBarContent(content);
        // The encode runs inside setBarContent: after the three setters the zint state already
        // holds the outcome.
        QCOMPARE(item.zint().hasErrors(), fails);
        // A successful symbol must never happen to have exactly the error picture's size, or this
        // check would misread it.
        QCOMPARE(item.pixmap().size() == ErrorImageSize, fails);
        if (fails) {
            // The fragment is searched in lastError, so the error number may sit anywhere in
            // zint's message.
            QVERIFY(item.zint().lastError().contains(errorNumber));
            // Black text on white.
            const QImage image = item.pixmap().toImage();
            QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
            QVERIFY(hasDarkPixel(image, QRect(40, 60, 400, 50)));
            // The settings stay; the next valid change shows a symbol again.
            item.setBarMode(58);
            item.setBarSize(0);
            QVERIFY(!item.zint().hasErrors());
            QVERIFY(item.pixmap().size() != ErrorImageSize);
        }
        // Holds on both paths: a failed encode still keeps the content the user typed.
        QCOMPARE(item.displayText(), content);
    }

    // A label of many barcodes in error (content still to come from other items, or not encodable) keeps one
    // picture per error text, not one of about 1 MB per barcode.
    void shouldShareTheErrorPictureOfBarcodesInTheSameError()
    {
        BarcodeItem first;
        BarcodeItem second;
        BarcodeItem other;
        first.setBarMode(13);
        second.setBarMode(13);
        other.setBarMode(20);
        first.setBarContent(QStringLiteral("12345A"));
        second.setBarContent(QStringLiteral("12345A"));
        other.setBarContent(QStringLiteral("中文"));
        QVERIFY(first.zint().hasErrors() && second.zint().hasErrors() && other.zint().hasErrors());
        // An equal cacheKey means both pixmaps share one set of pixel data, not merely
        // equal-looking pictures.
        QCOMPARE(second.pixmap().cacheKey(), first.pixmap().cacheKey());
        // Another error shows its own text.
        QVERIFY(other.pixmap().cacheKey() != first.pixmap().cacheKey());
        QVERIFY(other.pixmap().toImage() != first.pixmap().toImage());
    }

    // Each row gives the text zbarimg must print for the content, which can differ from it in
    // check digits, parentheses and symbology reporting.
    void shouldScanBackAsTheGivenContent_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("gs1");
        QTest::addColumn<bool>("textOn");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("scanned");

        // The decoder adds check digits and reports UPC as EAN-13.
        QTest::newRow("EAN-13") << 13 << false << false << "123456789012"
                                << "1234567890128";
        QTest::newRow("EAN-13 with text") << 13 << false << true << "123456789012"
                                          << "1234567890128";
        QTest::newRow("EAN-14") << 72 << false << false << "1234567890123"
                                << "0112345678901231";
        QTest::newRow("UPC-A with text") << 34 << false << true << "12345678901"
                                         << "0123456789012";
        QTest::newRow("UPC-E") << 37 << false << false << "0123456"
                               << "0012345000065";
        QTest::newRow("Code 39") << 8 << false << false << "ABC-123"
                                 << "ABC-123";
        QTest::newRow("Code 93") << 25 << false << false << "Code93"
                                 << "Code93";
        QTest::newRow("Code 128 parentheses") << 20 << false << false << "f(x)"
                                              << "f(x)";
        QTest::newRow("Code 128 with text") << 20 << false << true << "Hello 128"
                                            << "Hello 128";
        QTest::newRow("GS1-128") << 20 << true << false << "(01)09501101530003"
                                 << "0109501101530003";
        QTest::newRow("ITF-14 with text") << 89 << false << true << "1234567890123"
                                          << "12345678901231";
        // A square bracket in the content comes back from the decoder as a parenthesis, as the
        // row's expected text shows.
        QTest::newRow("QR Code parentheses") << 58 << false << false << "f(x) [y]"
                                             << "f(x) (y)";
        QTest::newRow("QR Code UTF-8") << 58 << false << false << "中文 text"
                                       << "中文 text";
        // With GS1 on, the decoder prints the application identifiers and their data run together,
        // without parentheses.
        QTest::newRow("QR Code GS1") << 58 << true << false << "(01)09501101530003"
                                     << "0109501101530003";
        QTest::newRow("QR Code with GS1 text") << 58 << true << true << "(01)09501101530003(10)AB"
                                               << "010950110153000310AB";
    }

    // Needs zbarimg; runs the full path from setters to rendered pixmap to an independent decoder.
    void shouldScanBackAsTheGivenContent()
    {
        // Skipping rather than failing keeps the suite usable on machines without the decoder.
        if (m_zbarimg.isEmpty())
            QSKIP("zbarimg (Debian package zbar-tools) is not installed: the rendered barcodes cannot be decoded");
        QFETCH(int, symbology);
        QFETCH(bool, gs1);
        QFETCH(bool, textOn);
        QFETCH(QString, content);
        QFETCH(QString, scanned);

        BarcodeItem item;
        item.setBarMode(symbology);
        // The GS1 switch is set after the mode, because setGS1Mode may change the symbology (see
        // shouldSwitchGs1).
        item.setGS1Mode(gs1);
        item.setBarTextOn(textOn);
        item.setBarContent(content);
        QVERIFY2(!item.zint().hasErrors(), qPrintable(item.zint().lastError()));
        // The data tag names the PNG, so a failing row leaves its picture on disk.
        QCOMPARE(decode(item.pixmap(), QTest::currentDataTag()), scanned);
    }

    // The picture depends on the settings only: a second render, and the label file read back, draw the symbol
    // as the first render did (ITF-14 gets its bearer box from zint only while no border is asked for).
    void shouldDrawTheSameSymbolOnEveryRender_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("textOn");
        QTest::addColumn<QString>("content");

        QTest::newRow("ITF-14") << 89 << false << "1234567890123";
        QTest::newRow("ITF-14 with text") << 89 << true << "1234567890123";
        QTest::newRow("Code 128 with text") << 20 << true << "ABC";
        QTest::newRow("EAN-13 with text") << 13 << true << "123456789012";
    }

    // Renders once, re-renders with updateBarcode, then round-trips through the label object; all
    // three pictures must be identical.
    void shouldDrawTheSameSymbolOnEveryRender()
    {
        QFETCH(int, symbology);
        QFETCH(bool, textOn);
        QFETCH(QString, content);

        BarcodeItem item;
        item.setBarMode(symbology);
        item.setBarTextOn(textOn);
        item.setBarContent(content);
        const QImage first = item.pixmap().toImage();
        // A second render from unchanged settings must not add to the picture, such as drawing the
        // ITF-14 bearer box twice.
        item.updateBarcode();
        QCOMPARE(item.pixmap().toImage(), first);

        QJsonObject object;
        item.writeItemJson(object);
        // The ForReading constructor builds an item meant to be filled by readItemJson; the
        // picture must come from the object alone.
        BarcodeItem copy(BarcodeItem::ForReading {});
        copy.readItemJson(object);
        QCOMPARE(copy.pixmap().toImage(), first);
        // The decode only checks that something is read, since the expected text differs by
        // symbology.
        if (!m_zbarimg.isEmpty())
            QVERIFY(!decode(copy.pixmap(), QTest::currentDataTag()).isEmpty());
    }

    // Each row starts from a scale given in tenths, steps it, and gives the expected zint scale
    // and the default QR Code's pixmap width.
    void shouldStepTheScaleByTenths_data()
    {
        QTest::addColumn<double>("startTenths");
        QTest::addColumn<int>("steps");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("qrWidth");

        // Worked numbers: 20 tenths is scale 2.0 and gives the 178-pixel default; one step up
        // gives 2.1 and 195 pixels, one down 1.9 and 161.
        QTest::newRow("2.0 up") << 20.0 << 1 << 2.1f << 195;
        QTest::newRow("2.0 down") << 20.0 << -1 << 1.9f << 161;
        QTest::newRow("2.0 up ten times") << 20.0 << 10 << 3.0f << 388;
        QTest::newRow("2.0 down to 1.0") << 20.0 << -10 << 1.0f << 52;
        // A scale off the tenths grid snaps to the next tenth in the step's direction: 2.15 goes
        // to 2.2 up and to 2.0 down, not to 2.25 or 2.05.
        QTest::newRow("2.15 up") << 21.5 << 1 << 2.2f << 213;
        QTest::newRow("2.15 down") << 21.5 << -1 << 2.0f << 178;
        QTest::newRow("0.1 up") << 1.0 << 1 << 0.2f << 11;
        // Only a hand-made label file holds such a scale: the steps leave it (and its error image) alone.
        QTest::newRow("beyond int's range up") << 1e13 << 1 << 1e12f << ErrorImageSize.width();
        // Such a scale is already out of range, so the width is the error picture's 800 pixels
        // before and after the step.
        QTest::newRow("beyond int's range down") << -1e13 << -1 << -1e12f << ErrorImageSize.width();
    }

    // setBarScale takes tenths; increaseScale and decreaseScale move by one tenth each call.
    void shouldStepTheScaleByTenths()
    {
        QFETCH(double, startTenths);
        QFETCH(int, steps);
        QFETCH(float, scale);
        QFETCH(int, qrWidth);

        BarcodeItem item;
        item.setBarScale(startTenths);
        // The sign of steps chooses the direction; the count is its magnitude.
        for (int i = 0; i < qAbs(steps); ++i)
            steps > 0 ? item.increaseScale() : item.decreaseScale();
        // Compared as float, so 2.1f matches only if the item computes the scale from whole tenths
        // rather than by adding 0.1 repeatedly.
        QCOMPARE(item.zint().scale(), scale);
        QCOMPARE(item.pixmap().width(), qrWidth);
    }

    // Rows give a scale in tenths and whether it must produce the error picture.
    void shouldShowTheErrorImageForAScaleOutOfRange_data()
    {
        QTest::addColumn<double>("tenths");
        QTest::addColumn<bool>("fails");

        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("below 0") << -5.0 << true;
        // NaN is refused like zero and negatives, not passed on to the renderer.
        QTest::newRow("not a number") << double(NAN) << true;
        QTest::newRow("scale 5 fits") << 50.0 << false;
        // 200 tenths is scale 20, and the row name says the picture would pass 16384 pixels; scale
        // 5 at 50 tenths stays within QZint::MaxImageSide.
        QTest::newRow("picture over 16384") << 200.0 << true;
        QTest::newRow("100") << 1000.0 << true;
        QTest::newRow("beyond zint's range") << 1e9 << true;
    }

    // An out-of-range scale gives the error picture, and a valid scale set afterwards restores the
    // normal symbol.
    void shouldShowTheErrorImageForAScaleOutOfRange()
    {
        QFETCH(double, tenths);
        QFETCH(bool, fails);

        BarcodeItem item;
        item.setBarScale(tenths);
        QCOMPARE(item.zint().hasErrors(), fails);
        if (fails)
            QCOMPARE(item.pixmap().size(), ErrorImageSize);
        else
            QVERIFY(item.pixmap().width() <= QZint::MaxImageSide);
        // The error is not sticky: scale 2.0 brings back the 178-pixel default at once.
        item.setBarScale(20);
        QCOMPARE(item.pixmap().size(), QSize(178, 178));
    }

    // A picture larger both ways than the label's longest side fits the label in no direction; it took 4 bytes a
    // pixel (a QR Code of 1,000 digits at the panel's largest scale: 13535 pixels a side, some 700 MB).
    void shouldRefuseASymbolLargerBothWaysThanTheLabel_data()
    {
        QTest::addColumn<int>("symbol");
        QTest::addColumn<double>("tenths");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("fails");

        // The case the comment above describes: a 1000-digit QR Code at scale 9.9 is refused, not
        // drawn.
        QTest::newRow("QR Code, 1000 digits, 9.9") << int(QZint::QrCode) << 99.0 << 1000 << true;
        QTest::newRow("Code 128, 7.0") << int(QZint::Code128) << 70.0 << 12 << true;
        QTest::newRow("Data Matrix, 9.9") << int(QZint::DataMatrix) << 99.0 << 12 << false;
        // A Code 128 wider than the label is accepted because only one of its sides is too large.
        QTest::newRow("Code 128 longer than the label, 5.0") << int(QZint::Code128) << 50.0 << 12 << false;
    }

    // Goes through readItemJson, the path a label file takes, so refusal does not depend on the
    // panel's controls.
    void shouldRefuseASymbolLargerBothWaysThanTheLabel()
    {
        QFETCH(int, symbol);
        QFETCH(double, tenths);
        QFETCH(int, digits);
        QFETCH(bool, fails);

        // The ForReading item carries no default symbol, so the object alone decides what is
        // drawn.
        BarcodeItem item(BarcodeItem::ForReading {});
        QJsonObject object;
        object.insert("BarMode", symbol);
        object.insert("BarContent", QString(digits, QLatin1Char('7')));
        // The label object stores the scale itself, not tenths, hence the division: 99 tenths is
        // written as 9.9.
        object.insert("BarScale", tenths / 10);
        QVERIFY(item.readItemJson(object));
        QCOMPARE(item.zint().hasErrors(), fails);
        const QSize size = item.pixmap().size();
        if (fails) {
            // The refused symbol shows the same error picture as any other encode error.
            QCOMPARE(size, ErrorImageSize);
        } else {
            // An accepted picture keeps its shorter side at most 3000 pixels and its longer side
            // within MaxImageSide.
            QVERIFY(qMin(size.width(), size.height()) <= 3000);
            QVERIFY(qMax(size.width(), size.height()) <= QZint::MaxImageSide);
        }
    }

    // Scale 0.1 stepped down reaches zero, an error; the steps keep working from that state.
    void shouldStepBackFromAScaleOfZero()
    {
        BarcodeItem item;
        item.setBarScale(1);
        // setBarScale(1) is one tenth, so a single step down lands exactly on 0.0.
        item.decreaseScale();
        QCOMPARE(item.zint().scale(), 0.0f);
        QCOMPARE(item.pixmap().size(), ErrorImageSize);
        QVERIFY2(item.zint().lastError().contains("227"), qPrintable(item.zint().lastError()));
        // A further step down still shows the error picture rather than a symbol.
        item.decreaseScale();
        QCOMPARE(item.pixmap().size(), ErrorImageSize);
        // Two steps up from the error state end at 0.1 with no error, so the stepping never locks
        // up below the valid range.
        item.increaseScale();
        item.increaseScale();
        QCOMPARE(item.zint().scale(), 0.1f);
        QVERIFY(!item.zint().hasErrors());
    }

    // Rows give a symbology, the height set, and the height zint must hold afterwards.
    void shouldTakeBackTheHeightOnlyForLinearSymbols_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("setHeight");
        QTest::addColumn<float>("height");

        // Height 0 means automatic: linear symbols then take back zint's height of 50, while
        // two-dimensional ones keep 0.
        QTest::newRow("Code 128 automatic") << 20 << "ABC" << 0 << 50.0f;
        QTest::newRow("Code 128 set") << 20 << "ABC" << 80 << 80.0f;
        QTest::newRow("EAN-13 automatic") << 13 << "123456789012" << 0 << 50.0f;
        // PDF417 counts as two-dimensional here: automatic stays 0, and an explicit height is
        // kept.
        QTest::newRow("PDF417 automatic") << 55 << "ABC" << 0 << 0.0f;
        QTest::newRow("PDF417 set") << 55 << "ABC" << 120 << 120.0f;
        QTest::newRow("QR Code automatic") << 58 << "ABC" << 0 << 0.0f;
        QTest::newRow("Data Matrix automatic") << 71 << "ABC" << 0 << 0.0f;
    }

    // The height written to the label object must be the one zint holds, truncated to an int.
    void shouldTakeBackTheHeightOnlyForLinearSymbols()
    {
        QFETCH(int, symbology);
        QFETCH(QString, content);
        QFETCH(int, setHeight);
        QFETCH(float, height);

        BarcodeItem item;
        item.setBarMode(symbology);
        item.setBarContent(content);
        // Set after the content, so the encode that follows the height change is what fills in the
        // automatic value.
        item.setBarHeight(setHeight);
        QCOMPARE(item.zint().height(), height);
        QJsonObject object;
        item.writeItemJson(object);
        // Compares the whole-number form, matching how BarHeight is written.
        QCOMPARE(object.value("BarHeight").toInt(), int(height));
    }

    // With automatic height, a PDF417 adds rows as its content grows instead of failing or
    // squeezing them.
    void shouldLetAPdf417GrowWithItsData()
    {
        BarcodeItem item;
        item.setBarMode(55);
        item.setBarContent("Lot 1");
        const int shortHeight = item.pixmap().height();
        // The repeated text is eight times about 40 characters, enough to need many more rows than
        // "Lot 1".
        item.setBarContent(QString("Lot 1 batch 2024-05 line 3 operator 17 ").repeated(8));
        QCOMPARE(item.zint().error(), 0);
        // The height stays automatic after growing; the larger picture comes from the rows, not
        // from a fixed height.
        QCOMPARE(item.zint().height(), 0.0f);
        // More than twice the short height, so the test fails if only a few rows are added.
        QVERIFY(item.pixmap().height() > 2 * shortHeight);
    }

    // The size option, which a Data Matrix size leaves behind when the type changes, sizes two-dimensional
    // symbols only: for zint it means a check character on Code 39 and a check text on Code 93.
    void shouldDrawLinearSymbolsWhateverTheSizeOption_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("content");

        QTest::newRow("Code 39") << 8 << "ABC-123";
        QTest::newRow("Code 93") << 25 << "Code93";
        QTest::newRow("Code 128") << 20 << "Code128";
        QTest::newRow("EAN-13 with add-on") << 13 << "123456789012+12";
    }

    // Sets each size option on a linear symbol and requires the picture to stay pixel for pixel as
    // with automatic size, while barSize still reports the value.
    void shouldDrawLinearSymbolsWhateverTheSizeOption()
    {
        QFETCH(int, symbology);
        QFETCH(QString, content);

        BarcodeItem item;
        item.setBarMode(symbology);
        item.setBarTextOn(true);
        item.setBarContent(content);
        const QImage automatic = item.pixmap().toImage();
        // 1, 2 and 12 are sizes that mean something for two-dimensional symbols, 12 being the Data
        // Matrix 40-by-40 size used above.
        for (int size : { 1, 2, 12 }) {
            item.setBarSize(size);
            QCOMPARE(item.barSize(), size);
            QVERIFY2(item.pixmap().toImage() == automatic, qPrintable(QString("size %1").arg(size)));
        }
        // The scanned Code 39 text equals the content, so size 1 added no check character.
        if (!m_zbarimg.isEmpty() && symbology == 8) {
            item.setBarSize(1);
            QCOMPARE(decode(item.pixmap(), QTest::currentDataTag()), content);
        }
    }

    // Rows give a symbology, the final GS1 switch, and the symbology and input mode zint must end
    // with.
    void shouldSwitchGs1_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("resultSymbology");
        QTest::addColumn<int>("inputMode");

        // Code 128 with GS1 on becomes symbology 16 (GS1-128 in the tables above), and GS1-128
        // with it off becomes 20.
        QTest::newRow("Code 128 on") << 20 << true << 16 << 1;
        QTest::newRow("Code 128 off") << 20 << false << 20 << 1;
        QTest::newRow("GS1-128 off") << 16 << false << 20 << 1;
        QTest::newRow("GS1-128 on") << 16 << true << 16 << 1;
        // Two-dimensional symbols keep their symbology and change only the input mode: 2 with GS1
        // on, 1 off; EAN-13 ignores the switch.
        QTest::newRow("QR Code on") << 58 << true << 58 << 2;
        QTest::newRow("QR Code off") << 58 << false << 58 << 1;
        QTest::newRow("Data Matrix on") << 71 << true << 71 << 2;
        QTest::newRow("EAN-13 on") << 13 << true << 13 << 1;
    }

    // GS1 is turned on, the mode set again while it is on, and then the final switch applied; the
    // result must follow from that last switch.
    void shouldSwitchGs1()
    {
        QFETCH(int, symbology);
        QFETCH(bool, on);
        QFETCH(int, resultSymbology);
        QFETCH(int, inputMode);

        BarcodeItem item;
        item.setBarMode(symbology);
        item.setGS1Mode(true);
        item.setBarMode(symbology);
        item.setGS1Mode(on);
        QCOMPARE(item.zint().symbol(), resultSymbology);
        QCOMPARE(item.zint().inputMode(), inputMode);
    }

    // The item stores GS1 parentheses as square brackets for zint and gives them back as
    // parentheses to show.
    void shouldKeepBracketsInsideAndShowParentheses()
    {
        BarcodeItem item;
        item.setBarContent("(01)123");
        // A stored "[01]" is the form zint reads as an application identifier; the user sees
        // "(01)".
        QCOMPARE(item.zint().storedText(), QString("[01]123"));
        QCOMPARE(item.displayText(), QString("(01)123"));

        const qint64 picture = item.pixmap().cacheKey();
        // An empty content is ignored by the setter: text and picture stay; readItemJson, in
        // contrast, takes an empty content (see shouldReadOddValues).
        item.setBarContent(QString());
        QCOMPARE(item.displayText(), QString("(01)123"));
        // The same cache key shows no re-render happened, not only that the new picture looks
        // alike.
        QCOMPARE(item.pixmap().cacheKey(), picture);

        item.setBarMode(8);
        // The conversion applies whatever the symbology, so Code 39 gets brackets too and fails on
        // them.
        item.setBarContent("A(1)");
        QCOMPARE(item.zint().storedText(), QString("A[1]"));
        QVERIFY(item.zint().hasErrors());
    }

    // Rows give a text position and gap and whether dark text must appear right of the symbol and
    // below it.
    void shouldPlaceTheGs1TextLines_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("below");

        QTest::newRow("right") << 1 << 0 << true << false;
        QTest::newRow("right with gap") << 1 << 20 << true << false;
        QTest::newRow("below") << 2 << 0 << false << true;
        QTest::newRow("below with gap") << 2 << 20 << false << true;
        QTest::newRow("none") << 0 << 0 << false << false;
    }

    // The pixmap size must follow the layout formula from zint's symbol and text measures, and
    // dark pixels must appear only where the text goes.
    void shouldPlaceTheGs1TextLines()
    {
        QFETCH(int, position);
        QFETCH(int, interval);
        QFETCH(bool, right);
        QFETCH(bool, below);

        BarcodeItem item;
        item.setBarContent("(01)123(10)ABC");
        item.setBarTextPosition(position);
        item.setBarTextInterval(interval);
        item.setBarTextOn(true);
        const QZint &zint = item.zint();
        // Lines split before each "(" and are listed without it, so "(01)123(10)ABC" gives
        // "01)123" and "10)ABC".
        QCOMPARE(zint.gs1TextLines(), QStringList({ "01)123", "10)ABC" }));
        QVERIFY(zint.textWidth() > 0);

        const double s = zint.scale();
        const double w = zint.vectorWidth();
        const double h = zint.vectorHeight();
        const double t = zint.textWidth();
        // The 10 pixels are the two 5-pixel margins. Worked example with s 2, w 42, t 30, gap 20:
        // to the right the width is (42 + 30 + 20) * 2 + 10 = 194; below, w exceeds t, so the
        // width is 42 * 2 + 10 = 94; with no text the width still counts t: (42 + 30) * 2 + 10 =
        // 154.
        const QSize expected = position == 1 ? QSize(int((w + t + interval) * s + 10), int(h * s + 10))
            : position == 2 ? QSize(int((w > t ? w : t + 10) * s + 10), int((2 * h + interval) * s + 10))
                            : QSize(int((w + t) * s + 10), int(h * s + 10));
        QCOMPARE(item.pixmap().size(), expected);

        const QImage image = item.pixmap().toImage();
        // The first column after the symbol and its margin; for a square symbol the same value is
        // the first row below it.
        const int symbolSide = int(w * s) + 10;
        // The rectangles reach past the image on purpose; hasDarkPixel clips them.
        QCOMPARE(hasDarkPixel(image, QRect(symbolSide, 0, image.width(), image.height())), right);
        QCOMPARE(hasDarkPixel(image, QRect(0, symbolSide, image.width(), image.height())), below);
    }

    // The text beside a QR Code shows the characters it encodes: a "(" only where the data has one.
    void shouldShowTheTextLinesAsEncoded_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("lines");

        // With GS1 content the shown lines keep their "(", unlike gs1TextLines.
        QTest::newRow("GS1") << "(01)123(10)ABC" << QStringList { "(01)123", "(10)ABC" };
        QTest::newRow("plain") << "ABC" << QStringList { "ABC" };
        // Plain text is split before a "(" as well, so "f(x)" shows as "f" and "(x)".
        QTest::newRow("parenthesis inside") << "f(x)" << QStringList { "f", "(x)" };
    }

    // Checks the listed lines and then that the drawn text follows the list rather than the raw
    // content.
    void shouldShowTheTextLinesAsEncoded()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, lines);

        BarcodeItem item;
        item.setBarTextOn(true);
        item.setBarContent(content);
        QCOMPARE(item.zint().shownGs1TextLines(), lines);

        // Drawn as listed: beside a symbol of the same size, "(" + content shows "(f" where "f(x)" shows "f".
        if (!content.startsWith('(')) {
            // Text starts after the symbol's scaled width and the 10 margin pixels.
            const int textLeft = int(item.zint().vectorWidth() * item.zint().scale()) + 10;
            const QImage image = item.pixmap().toImage();
            BarcodeItem other;
            other.setBarTextOn(true);
            // A leading "(" does not change the symbol's size here (checked next), so only the
            // text area can differ.
            other.setBarContent('(' + content);
            const QImage otherImage = other.pixmap().toImage();
            QCOMPARE(otherImage.size(), image.size());
            const QRect text(textLeft, 0, image.width() - textLeft, image.height());
            // Only the text area is compared; the symbols themselves may differ because the data
            // differs.
            QVERIFY(image.copy(text) != otherImage.copy(text));
        }
    }

    // At scale 0.1 with six text lines, the font size computed from the symbol's height would fall
    // below one pixel; it is held at 1 and the encode still succeeds.
    void shouldKeepTheGs1FontAtLeastOnePixel()
    {
        BarcodeItem item;
        // setBarScale(1) is one tenth, the smallest step.
        item.setBarScale(1);
        item.setBarContent("(1)(2)(3)(4)(5)(6)");
        item.setBarTextOn(true);
        QCOMPARE(item.zint().gs1TextLines().size(), 6);
        // A zero-pixel font cannot be drawn, so 1 is the floor.
        QCOMPARE(item.zint().gs1FontPixelSize(), 1);
        QVERIFY(!item.zint().hasErrors());
    }

    // Text below a linear symbol takes a second symbol height plus the gap.
    void shouldStackLinearTextBelowAtTwiceTheHeight()
    {
        BarcodeItem item;
        item.setBarMode(20);
        item.setBarContent("ABC");
        const int symbolHeight = item.pixmap().height();
        item.setBarTextPosition(2);
        item.setBarTextInterval(6);
        const double s = item.zint().scale();
        // Same layout as the "below" rows: (2h + 6) * s + 10.
        QCOMPARE(item.pixmap().height(), int((2 * item.zint().vectorHeight() + 6) * s + 10));
        // symbolHeight is h * s + 10, so 2 * symbolHeight - 20 is 2hs; the stacked height exceeds
        // that by 6s + 10.
        QVERIFY(item.pixmap().height() > 2 * symbolHeight - 20);
    }

    // Every key the item writes, their values and types, and a read-and-write cycle that gives
    // back the same object.
    void shouldRoundTripTheLabelFileObject()
    {
        BarcodeItem item;
        // Positions are written as ints, so 12.7 and -30.2 become 12 and -30, truncated toward
        // zero.
        item.setPos(12.7, -30.2);
        item.setZValue(3);
        item.setRotation(45);
        item.setBarMode(20);
        item.setBarContent("f(x)");
        item.setBarTextOn(true);
        item.setBarHeight(80);
        // 21 tenths, written to BarScale as 2.1 and read back as 2.1f.
        item.setBarScale(21);
        item.setData(DataKeyItemID, "Barcode3");
        item.setData(DataKeyIsExtern, true);
        item.m_isInnerData = true;
        // The empty middle entry tests that the joined list keeps its place.
        item.m_innerDataItemIDs = QStringList({ "Text0", "", "SN1" });
        item.setBarTextInterval(7);
        item.setBarTextPosition(2);

        QJsonObject object;
        QVERIFY(item.writeItemJson(object));
        // QJsonObject::keys returns keys sorted, so this fixes both the set of 17 keys and nothing
        // else.
        QCOMPARE(object.keys(),
            QStringList({ "BarAtX", "BarAtY", "BarAtZ", "BarContent", "BarHeight", "BarID", "BarInnerDataItemIDList",
                "BarInputMode", "BarIntervalBetweenTextAndBarcode", "BarIsExtern", "BarIsInnerData", "BarIsTextOn",
                "BarMode", "BarRotate", "BarScale", "BarSize", "BarTextPosition" }));
        QCOMPARE(object.value("BarAtX"), QJsonValue(12));
        QCOMPARE(object.value("BarAtY"), QJsonValue(-30));
        QCOMPARE(object.value("BarContent"), QJsonValue("f(x)"));
        // IDs are joined by single spaces, so the empty middle ID leaves two spaces; reading
        // splits them back into three entries.
        QCOMPARE(object.value("BarInnerDataItemIDList"), QJsonValue("Text0  SN1"));

        BarcodeItem copy;
        QVERIFY(copy.readItemJson(object));
        QJsonObject again;
        copy.writeItemJson(again);
        // Equal objects prove the read keeps every field the writer emits, including the truncated
        // positions.
        QCOMPARE(again, object);
        QCOMPARE(copy.zint().scale(), 2.1f);
        QCOMPARE(copy.pixmap().size(), item.pixmap().size());
        QCOMPARE(copy.m_innerDataItemIDs, item.m_innerDataItemIDs);
    }

    // Rows give one key and value to read, the property to look at and the value it must then
    // have.
    void shouldReadOddValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QVariant>("expected");

        // A non-integer rotation is not taken and leaves 0, while 45.0 is accepted.
        QTest::newRow("rotation 45.5") << "BarRotate" << QJsonValue(45.5) << "rotation" << QVariant(0.0);
        QTest::newRow("rotation 45.0") << "BarRotate" << QJsonValue(45.0) << "rotation" << QVariant(45.0);
        QTest::newRow("x 12.5") << "BarAtX" << QJsonValue(12.5) << "x" << QVariant(0.0);
        QTest::newRow("height 12.5") << "BarHeight" << QJsonValue(12.5) << "height" << QVariant(0.0);
        // An empty ID list reads as one empty ID, the result of splitting an empty string.
        QTest::newRow("empty inner list")
            << "BarInnerDataItemIDList" << QJsonValue("") << "ids" << QVariant(QStringList({ "" }));
        // readItemJson takes an empty content, where setBarContent would ignore it.
        QTest::newRow("empty content taken") << "BarContent" << QJsonValue("") << "content" << QVariant("");
        QTest::newRow("scale 2.15") << "BarScale" << QJsonValue(2.15) << "scale" << QVariant(2.15f);
        // A scale given as text reads as 0 rather than being converted from the string.
        QTest::newRow("scale as text") << "BarScale" << QJsonValue("2") << "scale" << QVariant(0.0f);
        QTest::newRow("no keys") << "" << QJsonValue() << "width" << QVariant(178);
    }

    // readItemJson returns true in every row, whatever values it refuses.
    void shouldReadOddValues()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, what);
        QFETCH(QVariant, expected);

        BarcodeItem item;
        QJsonObject object;
        if (!key.isEmpty())
            object.insert(key, value);
        QVERIFY(item.readItemJson(object));
        // Picks the property named by the row; anything unnamed falls to the pixmap width.
        const QVariant actual = what == "rotation" ? QVariant(item.rotation())
            : what == "x"                          ? QVariant(item.x())
            : what == "height"                     ? QVariant(double(item.zint().height()))
            : what == "ids"                        ? QVariant(item.m_innerDataItemIDs)
            : what == "content"                    ? QVariant(item.displayText())
            : what == "scale"                      ? QVariant(item.zint().scale())
                                                   : QVariant(item.pixmap().width());
        QCOMPARE(actual, expected);
    }

    // Keys missing from the object keep the item's defaults, so two keys draw what two setters
    // would on a default item.
    void shouldShowWhatAPartialObjectSays()
    {
        BarcodeItem expected;
        expected.setBarContent("(01)123(10)ABC");
        expected.setBarTextOn(true);

        BarcodeItem item;
        // Only the content and the text switch are given; scale, mode and position stay default.
        item.readItemJson(QJsonObject({ { "BarContent", "(01)123(10)ABC" }, { "BarIsTextOn", true } }));
        QCOMPARE(item.pixmap().toImage(), expected.pixmap().toImage());
    }

    // Rows give an ID list, an operation on one index, and the list it must leave.
    void shouldMoveAndRemoveInnerDataIDs_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("result");

        const QStringList abc({ "A", "B", "C" });
        // Up swaps with the entry before, down with the entry after; at either end, past it or
        // below 0 the list stays as it is.
        QTest::newRow("up first") << abc << "up" << 0 << abc;
        QTest::newRow("up last") << abc << "up" << 2 << QStringList({ "A", "C", "B" });
        QTest::newRow("up past the end") << abc << "up" << 3 << abc;
        QTest::newRow("down first") << abc << "down" << 0 << QStringList({ "B", "A", "C" });
        QTest::newRow("down last") << abc << "down" << 2 << abc;
        QTest::newRow("down negative") << abc << "down" << -1 << abc;
        QTest::newRow("single up") << QStringList({ "A" }) << "up" << 0 << QStringList({ "A" });
        QTest::newRow("remove middle") << abc << "remove" << 1 << QStringList({ "A", "C" });
        QTest::newRow("remove past the end") << abc << "remove" << 3 << abc;
        QTest::newRow("remove negative") << abc << "remove" << -1 << abc;
    }

    // None of these operations may fail on a bad index; they leave the list untouched instead.
    void shouldMoveAndRemoveInnerDataIDs()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, operation);
        QFETCH(int, index);
        QFETCH(QStringList, result);

        BarcodeItem item;
        item.m_innerDataItemIDs = ids;
        // Any operation other than up and down is a removal.
        if (operation == "up")
            item.moveInnerDataItemUp(index);
        else if (operation == "down")
            item.moveInnerDataItemDown(index);
        else
            item.removeInnerDataItem(index);
        QCOMPARE(item.m_innerDataItemIDs, result);
    }

    // Drawn unselected and then selected, only the selected picture has blue on the item's top
    // edge.
    void shouldFrameTheSelectionInBlueAndTrackTheBands()
    {
        QGraphicsScene scene(0, 0, 400, 600);
        auto *item = new BarcodeItem;
        scene.addItem(item);
        item->setPos(0, 250);
        item->updateBarcode();
        // updateBarcode here also recomputes the head mask for the new position; at y 250 it is 3.
        QCOMPARE(int(item->printHeadMask()), 3);

        QImage image(400, 600, QImage::Format_RGB32);
        for (bool selected : { false, true }) {
            item->setSelected(selected);
            image.fill(Qt::white);
            QPainter painter(&image);
            // Source and target rectangles are equal, so scene and image pixels match one to one.
            scene.render(&painter, QRectF(0, 0, 400, 600), QRectF(0, 0, 400, 600));
            painter.end();
            // (0, 250) and (88, 250) lie on the item's top edge at y 250; both are blue only when
            // the item is selected.
            QCOMPARE(image.pixelColor(0, 250) == QColor(Qt::blue), selected);
            QCOMPARE(image.pixelColor(88, 250) == QColor(Qt::blue), selected);
        }
    }
};

// QTEST_MAIN builds the application object the pixmaps and painters need, then runs every private
// slot in order.
QTEST_MAIN(TestBarcodeItem)
#include "tst_barcodeitem.moc"
