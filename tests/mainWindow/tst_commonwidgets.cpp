/*
 * Checks shared shell widgets and startup helpers against the real style sheet, fonts and images
 * in the shell resources. It covers whether the style sheet parses without warnings, how
 * loadApplicationFonts fills appFontFamilies from the fonts folder, and how MyFontComboBox names
 * families for each interface language. It also covers InkDisplay's colour bands, the grey text of
 * disabled buttons measured in grabbed pixels, and how MyTittleLabel shows a file name and print
 * state. One TestEnvironment serves the whole run; tests that set appFontFamilies,
 * fontLanguageFile or the application style sheet clear them afterwards.
 */
#include "applicationfonts.h"
#include "inkdisplay.h"
#include "myfontcombobox.h"
#include "myfuctiontoolbtn.h"
#include "myitemtoolbtn.h"
#include "mynavigationtoolbtn.h"
#include "myradiotoolbtn.h"
#include "mystandardtoolbtn.h"
#include "mytittlelabel.h"
#include "shellresources.h"
#include "testenvironment.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

namespace {

// This list is filled by collectWarnings only while that handler is installed.
QStringList g_warnings;

// The number of pixels of `image` within 3 of `colour` in each channel.
int pixelsOf(const QImage &image, const QColor &colour)
{
    // Each pixel that matches adds 1, since the comparison yields a bool.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += qAbs(pixel.red() - colour.red()) <= 3 && qAbs(pixel.green() - colour.green()) <= 3
                && qAbs(pixel.blue() - colour.blue()) <= 3;
        }
    }
    return count;
}

// A font collection naming `faces` faces, each of them the one font of `fontFile`.
QByteArray collectionOf(const QString &fontFile, quint32 faces)
{
    // An empty array signals that the font could not be read, and the caller checks for it.
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray font = file.readAll();
    // The collection header is a 4-byte tag, a version, a face count, then one 4-byte offset per
    // face. Four faces make 12 + 16 = 28 bytes.
    const quint32 header = 12 + 4 * faces;
    // The font's table records hold file offsets, which move behind the collection header.
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        // Table records start at byte 12 and are 16 bytes each, with the table offset at byte 8.
        // Each offset grows by the header size because the font now starts after the header.
        char *offset = font.data() + 12 + 16 * i + 8;
        qToBigEndian<quint32>(qFromBigEndian<quint32>(offset) + header, offset);
    }
    QByteArray collection("ttcf");
    collection.resize(int(header));
    // This writes collection version 1.0 in its 16.16 fixed-point form.
    qToBigEndian<quint32>(0x00010000, collection.data() + 4);
    qToBigEndian<quint32>(faces, collection.data() + 8);
    for (quint32 i = 0; i < faces; ++i)
        qToBigEndian<quint32>(header, collection.data() + 12 + 4 * i);
    return collection + font;
}

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Any message other than debug counts, so info, warning, critical and fatal messages all fail
    // the test.
    if (type != QtDebugMsg)
        g_warnings << message;
}

} // namespace

class TestCommonWidgets : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        m_env.reset(new TestEnvironment);
        initShellResources();
    }

    void shouldParseTheApplicationStyleSheet()
    {
        QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        g_warnings.clear();
        // The handler is installed only around applying and painting the sheet. It is removed
        // before the check so the failure message is not collected.
        QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QWidget page;
        page.setObjectName(QStringLiteral("LoginWindow"));
        auto *label = new QLabel(QStringLiteral("x"), &page);
        page.show();
        // grab paints the label, so the sheet is applied and any warnings it causes appear before
        // the handler is removed.
        label->grab();
        qInstallMessageHandler(previous);
        qApp->setStyleSheet(QString());
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void shouldRegisterFirstFamilyOfEachFontFile()
    {
        // The copies come from system font paths, and their results are not checked here.
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"),
            m_env->filePath(QStringLiteral("fonts/mono.ttf")));
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"),
            m_env->filePath(QStringLiteral("fonts/microhei.ttc")));
        // A file that is not a font must be skipped without adding a family.
        m_env->writeFile(QStringLiteral("fonts/readme.txt"), "not a font");
        // loadApplicationFonts reads this language setting into fontLanguageFile.
        QSettings().setValue(QStringLiteral("SysLanguage/language"), QStringLiteral(":/translate/China/cn.qm"));

        loadApplicationFonts();

        QCOMPARE(fontLanguageFile, QStringLiteral(":/translate/China/cn.qm"));
        // The two font files give two families; the text file gives none.
        QCOMPARE(appFontFamilies.size(), 2);
        QVERIFY(appFontFamilies.contains(QStringLiteral("DejaVu Sans Mono")));
        // The collection holds two families; only its first one is listed.
        const QStringList microHei = appFontFamilies.filter(QStringLiteral("WenQuanYi"));
        QCOMPARE(microHei.size(), 1);
        appFontFamilies.clear();
        fontLanguageFile.clear();
    }

    // Every face of a collection is registered on its own, and a small file can name a hundred thousand faces:
    // minutes and gigabytes at every start. Real collections hold a few dozen.
    void shouldRegisterOnlyCollectionsOfRealSize_data()
    {
        QTest::addColumn<quint32>("faces");
        QTest::addColumn<bool>("listed");
        QTest::newRow("4 faces") << quint32(4) << true;
        QTest::newRow("1000 faces") << quint32(1000) << false;
    }
    void shouldRegisterOnlyCollectionsOfRealSize()
    {
        QFETCH(quint32, faces);
        QFETCH(bool, listed);
        // The folder is emptied so that fonts from the previous test do not count.
        QDir(m_env->filePath(QStringLiteral("fonts"))).removeRecursively();
        // The collection names `faces` copies of the same mono font.
        const QByteArray collection
            = collectionOf(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"), faces);
        QVERIFY(!collection.isEmpty());
        m_env->writeFile(QStringLiteral("fonts/many.ttc"), collection);
        // The serif font is expected in both rows, so loading must go on after a collection is
        // skipped.
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
            m_env->filePath(QStringLiteral("fonts/serif.ttf"))));

        loadApplicationFonts();

        QStringList expected;
        if (listed)
            expected << QStringLiteral("DejaVu Sans Mono");
        expected << QStringLiteral("DejaVu Serif");
        // Sorted because the order in which families are added is not fixed.
        appFontFamilies.sort();
        QCOMPARE(appFontFamilies, expected);
        appFontFamilies.clear();
        // Removing the registered fonts keeps them out of later rows.
        QFontDatabase::removeAllApplicationFonts();
    }

    void shouldListFontsWithChineseNamesOnlyUnderChineseInterface_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("text");
        const QString china = QStringLiteral(":/translate/China/cn.qm");
        const QString international = QStringLiteral(":/translate/Internationalization/cn.qm");
        QTest::newRow("SimHei, China cn") << "SimHei" << china << QStringLiteral("黑体");
        QTest::newRow("SimHei, international cn") << "SimHei" << international << QStringLiteral("黑体");
        QTest::newRow("SimHei, english") << "SimHei"
                                         << ":/translate/China/en.qm"
                                         << "SimHei";
        QTest::newRow("SimHei, cn_f") << "SimHei"
                                      << ":/translate/China/cn_f.qm"
                                      << "SimHei";
        // "CN.qm" in upper case gets no Chinese name, so the language path is matched with its
        // case.
        QTest::newRow("case differs in path") << "SimHei"
                                              << ":/translate/China/CN.qm"
                                              << "SimHei";
        // The family is matched ignoring case.
        QTest::newRow("YaHei ignoring case") << "Microsoft YaHei UI" << china << QStringLiteral("微软雅黑");
        // A family that matches two rules takes the name from the first one.
        QTest::newRow("first rule wins") << "SimHei SimSun" << china << QStringLiteral("黑体");
        QTest::newRow("dot font") << "7dot round" << china << QStringLiteral("7点阵圆点");
        QTest::newRow("no rule") << "DejaVu Sans" << china << "DejaVu Sans";
    }
    void shouldListFontsWithChineseNamesOnlyUnderChineseInterface()
    {
        QFETCH(QString, family);
        QFETCH(QString, languageFile);
        QFETCH(QString, text);
        // "Other" fills the second item, which has no translated name.
        appFontFamilies = QStringList({ family, QStringLiteral("Other") });
        fontLanguageFile = languageFile;
        MyFontComboBox box;
        QCOMPARE(box.count(), 2);
        // The shown text may be translated, but the item data always keeps the real family name.
        QCOMPARE(box.itemText(0), text);
        QCOMPARE(box.itemData(0).toString(), family);
        appFontFamilies.clear();
        fontLanguageFile.clear();
    }

    void shouldColourInkBarByValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("colour");
        // The bands are 40 and above green, 20 to 39 orange, and below 20 red, as the edge rows
        // show.
        QTest::newRow("100") << 100 << "green";
        QTest::newRow("40") << 40 << "green";
        QTest::newRow("39") << 39 << "orange";
        QTest::newRow("20") << 20 << "orange";
        QTest::newRow("19") << 19 << "red";
        QTest::newRow("0") << 0 << "red";
    }
    void shouldColourInkBarByValue()
    {
        QFETCH(int, value);
        QFETCH(QString, colour);
        InkDisplay bar;
        bar.setValue(0);
        // A plain setValue(0) already gives the red gradient, so each row starts from red.
        QVERIFY(bar.styleSheet().contains(QLatin1String("stop:0 red")));
        bar.setInkValue(value);
        QCOMPARE(bar.value(), value);
        // The comma after the colour keeps the match to the first gradient stop's exact colour
        // name.
        QVERIFY2(bar.styleSheet().contains(QStringLiteral("stop:0 %1,").arg(colour)), qPrintable(bar.styleSheet()));
    }

    // A button that a gate disabled says so: its text turns dark grey; enabled, it keeps its own colour.
    void shouldGreyTheTextOfDisabledButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QColor>("text");
        QTest::newRow("standard") << "standard" << false << QColor(Qt::black);
        QTest::newRow("function") << "function" << false << QColor(238, 238, 236);
        QTest::newRow("item") << "item" << false << QColor(Qt::black);
        QTest::newRow("navigation, checked") << "navigation" << true << QColor(Qt::black);
        QTest::newRow("navigation") << "navigation" << false << QColor(113, 116, 125);
        QTest::newRow("radio, checked") << "radio" << true << QColor(Qt::white);
        QTest::newRow("radio") << "radio" << false << QColor(QStringLiteral("gray"));
    }
    void shouldGreyTheTextOfDisabledButtons()
    {
        QFETCH(QString, kind);
        QFETCH(bool, checked);
        QFETCH(QColor, text);
        QFile sheet(QStringLiteral(":/qss/myMainWindow.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The sheet is applied before the buttons are made, so they are polished with it.
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QWidget page;
        QToolButton *button = nullptr;
        if (kind == QLatin1String("standard"))
            button = new MyStandardToolBtn(&page);
        else if (kind == QLatin1String("function"))
            button = new MyFuctionToolBtn(&page);
        else if (kind == QLatin1String("item"))
            button = new MyItemToolBtn(&page);
        else if (kind == QLatin1String("navigation"))
            button = new MyNavigationToolBtn(&page);
        else
            button = new MyRadioToolBtn(&page);
        // The buttons are made checkable so that the checked rows select the sheet's checked
        // rules.
        button->setCheckable(true);
        button->setChecked(checked);
        // Bold 32-pixel "HHHH" gives solid strokes with many pixels of the text colour.
        button->setText(QStringLiteral("HHHH"));
        QFont font = button->font();
        font.setPixelSize(32);
        font.setBold(true);
        button->setFont(font);
        button->resize(200, 60);
        // The page is sized to the button, so each grab holds only the button.
        page.resize(button->size());

        const QImage enabled = page.grab().toImage();
        // The page is disabled rather than the button, so the disabled state reaches the button
        // through its parent.
        page.setEnabled(false);
        const QImage disabled = page.grab().toImage();
        // The sheet is cleared before the checks, so a failed check does not leave it set for
        // later tests.
        qApp->setStyleSheet(QString());

        // The letters' strokes are many pixels of the one colour; smoothed edges make a few of others.
        const QColor grey(QStringLiteral("darkgray"));
        const auto painted = [](const QImage &image, const QColor &colour, const QColor &other) {
            // The text counts as painted in a colour if more than 200 pixels have that colour and
            // fewer than 100 have the other.
            return pixelsOf(image, colour) > 200 && pixelsOf(image, other) < 100;
        };
        QVERIFY2(painted(enabled, text, grey),
            qPrintable(QStringLiteral("enabled: %1 of the text colour, %2 grey")
                           .arg(pixelsOf(enabled, text))
                           .arg(pixelsOf(enabled, grey))));
        QVERIFY2(painted(disabled, grey, text),
            qPrintable(QStringLiteral("disabled: %1 grey, %2 of the text colour")
                           .arg(pixelsOf(disabled, grey))
                           .arg(pixelsOf(disabled, text))));
    }

    // A label's name comes from a stick or a host: it is shown as written, never read as markup.
    void shouldShowTheLabelNameAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "line 1";
        QTest::newRow("looks like markup") << "<b>line1";
    }
    void shouldShowTheLabelNameAsWritten()
    {
        QFETCH(QString, name);
        MyTittleLabel title;
        title.setFileName(name);
        QStringList shown;
        for (QLabel *label : title.findChildren<QLabel *>())
            shown << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        QVERIFY2(shown.contains(name), qPrintable(shown.join(QLatin1Char(','))));
    }

    void shouldShowPrintStateInTitle_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("icon");
        QTest::newRow("stopped") << 0 << "Stopped"
                                 << "tittle_red"
                                 << "tittle_stop";
        QTest::newRow("low ink") << 1 << "Low Ink"
                                 << "tittle_orange"
                                 << "tittle_stop";
        QTest::newRow("printing") << 2 << "Printing"
                                  << "tittle_green"
                                  << "tittle_print";
        // An unknown state shows the same text and images as the stopped state.
        QTest::newRow("unknown") << 5 << "Stopped"
                                 << "tittle_red"
                                 << "tittle_stop";
    }
    void shouldShowPrintStateInTitle()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(QString, icon);
        const auto image
            = [](const QString &name) { return QPixmap(QStringLiteral(":/image/%1.png").arg(name)).toImage(); };
        MyTittleLabel title;
        // The label starts at printing, so every row other than printing must switch the text and
        // images away from it.
        title.setPrintState(2);
        title.setPrintState(state);
        const QList<QLabel *> labels = title.findChildren<QLabel *>();
        // Only the file name label holds markup-free text; the text, icon and other labels are all
        // expected here, four in total.
        QCOMPARE(labels.size(), 4);
        QStringList texts;
        for (QLabel *label : labels)
            texts << label->text();
        QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char(','))));
        // The title's own pixmap carries the background matching the state.
        QCOMPARE(title.pixmap(Qt::ReturnByValue).toImage(), image(background));
        bool iconShown = false;
        for (QLabel *label : labels)
            iconShown = iconShown || label->pixmap(Qt::ReturnByValue).toImage() == image(icon);
        QVERIFY(iconShown);
    }
};

QTEST_MAIN(TestCommonWidgets)
#include "tst_commonwidgets.moc"
