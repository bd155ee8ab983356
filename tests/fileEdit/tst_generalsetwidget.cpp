/*
 * Tests the general settings panel, which shows and edits the position, rotation, font and scale
 * of one graphics item. Before each test, init creates a host widget that owns a new panel and a
 * new scene. A test adds items through the scene, hands one to the panel with setItem, and then
 * either reads the panel's child widgets by object name or changes them and reads the item back.
 * The font box lists the families registered in initTestCase, so the monospace font file must be
 * copied and loaded before the first panel is built.
 */
#include "applicationfonts.h"
#include "generalsetwidget.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonObject>
#include <QSpinBox>
#include <QTest>

namespace {

// Object names of the font rows. They are checked as one group: they are visible together for the
// kinds that have a font, and hidden together for the rest.
const char *const FontRows[] = { "fontLabel", "fontComboBox", "fontSizeLabel", "fontSizeSpinBox", "textSpaceLabel",
    "textSpaceSpinBox", "fontBoldWidget" };
// Object names of the scale rows, which the data table expects only for text items.
const char *const ScaleRows[] = { "horizontalScaleWidget", "verticalScaleWidget", "resetScaleBtn" };

} // namespace

class TestGeneralSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Owns the panel and the scene as children, so resetting it in cleanup deletes both and each
    // test starts with an empty scene.
    QScopedPointer<QWidget> m_host;
    // Owned by m_host and left dangling after cleanup until init sets it again.
    GeneralSetWidget *m_panel = nullptr;
    GraphicsScene *m_scene = nullptr;

    // findChild searches the whole subtree and returns nullptr when the name or the type does not
    // match, so a renamed widget fails here as a null dereference.
    template <typename T = QWidget> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }

    // Depends on addNewItem leaving the new item first among the scene's selected items.
    QGraphicsItem *addItem(ItemType kind)
    {
        m_scene->addNewItem(kind);
        return m_scene->selectedItems().first();
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
        m_env.reset(new TestEnvironment);
        // A registered family for the font list, read once when the list is built.
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"),
            m_env->filePath(QStringLiteral("fonts/mono.ttf")));
        // The family from the copied file must be registered here, because
        // shouldLeaveAnUnlistedFamilyToTheItem looks for it in the box.
        loadApplicationFonts();
    }
    void cleanupTestCase()
    {
        // Empties the global family list before the environment that holds the font file goes
        // away.
        appFontFamilies.clear();
        m_env.reset();
    }
    void init()
    {
        m_host.reset(new QWidget);
        m_host->resize(1024, 600);
        m_panel = new GeneralSetWidget(m_host.data());
        m_scene = new GraphicsScene(m_host.data());
        // isVisible is true only when every ancestor is shown, so without this call every row
        // would read as hidden.
        m_host->show();
    }
    void cleanup() { m_host.reset(); }

    void shouldShowTheRowsOfTheItemsKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("fontRows");
        QTest::addColumn<bool>("scaleRows");
        // Text is the only kind with scale rows; date/time, serial number and shift code have the
        // font rows only; barcode and image have neither.
        QTest::newRow("text") << int(Text) << true << true;
        QTest::newRow("date/time") << int(Time) << true << false;
        QTest::newRow("serial number") << int(SN) << true << false;
        QTest::newRow("shift code") << int(Shiftcode) << true << false;
        QTest::newRow("barcode") << int(Barcode) << false << false;
        QTest::newRow("image") << int(Image) << false << false;
    }
    void shouldShowTheRowsOfTheItemsKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, fontRows);
        QFETCH(bool, scaleRows);
        // From the other extreme first: a text item shows every row, a barcode none of the font rows.
        m_panel->setItem(addItem(fontRows ? Barcode : Text));
        // For example, for Time the first item is a Barcode, so the font rows must turn on when
        // the kind changes, not just stay visible.
        m_panel->setItem(addItem(ItemType(kind)));
        // The position and rotation rows are visible for every kind.
        for (const char *name : { "itemX", "itemY", "ItemRotation" })
            QVERIFY2(field(name)->isVisible(), name);
        for (const char *name : FontRows)
            QVERIFY2(field(name)->isVisible() == fontRows, name);
        for (const char *name : ScaleRows)
            QVERIFY2(field(name)->isVisible() == scaleRows, name);
    }

    void shouldShowTruncatedValuesAndWriteThemBack_data()
    {
        // When a box already shows the new value, setting it again emits no change, so nothing is
        // written back. This column sets up that case.
        QTest::addColumn<QPointF>("before"); // position of the item shown first
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<qreal>("rotation");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<QPointF>("after");
        QTest::addColumn<int>("shownRotation");
        // 10.7 and 20.2 show as 10 and 20, and the change from the 0 shown before writes 10 and 20
        // back into the item.
        QTest::newRow("10.7 shown as 10")
            << QPointF(0, 0) << QPointF(10.7, 20.2) << 12.9 << QPoint(10, 20) << QPointF(10, 20) << 12;
        // -0.5 shows as 0, the same value as before, so y keeps -0.5, while -3.7 becomes -3 and is
        // written back.
        QTest::newRow("toward zero") << QPointF(0, 0) << QPointF(-3.7, -0.5) << -45.5 << QPoint(-3, 0)
                                     << QPointF(-3, -0.5) << -45;
        QTest::newRow("unchanged field writes nothing")
            << QPointF(10, 20) << QPointF(10.7, 20.2) << 0.0 << QPoint(10, 20) << QPointF(10.7, 20.2) << 0;
        // The boxes stop at 60000, 1400 and 360, and those limits are what gets written into the
        // item.
        QTest::newRow("clamped to the range")
            << QPointF(0, 0) << QPointF(70000, 2000) << 400.0 << QPoint(60000, 1400) << QPointF(60000, 1400) << 360;
    }
    void shouldShowTruncatedValuesAndWriteThemBack()
    {
        QFETCH(QPointF, before);
        QFETCH(QPointF, pos);
        QFETCH(qreal, rotation);
        QFETCH(QPoint, shown);
        QFETCH(QPointF, after);
        QFETCH(int, shownRotation);
        QGraphicsItem *first = addItem(Barcode);
        first->setPos(before);
        m_panel->setItem(first);
        QGraphicsItem *item = addItem(Image);
        item->setPos(pos);
        item->setRotation(rotation);
        m_panel->setItem(item);
        QCOMPARE(QPoint(field<QSpinBox>("itemX")->value(), field<QSpinBox>("itemY")->value()), shown);
        QCOMPARE(field<QSpinBox>("ItemRotation")->value(), shownRotation);
        QCOMPARE(item->pos(), after);
        QCOMPARE(int(item->rotation()), shownRotation == 0 ? 0 : shownRotation);
        // Switching items must not write the new values into the item shown before.
        QCOMPARE(first->pos(), before);
    }

    void shouldShowBoldAboveWeight57_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("normal 50") << 50 << false;
        // 57 is still not bold. The button turns on only above it, as at 63.
        QTest::newRow("57") << 57 << false;
        QTest::newRow("demi-bold 63") << 63 << true;
        QTest::newRow("bold 75") << 75 << true;
    }
    void shouldShowBoldAboveWeight57()
    {
        QFETCH(int, weight);
        QFETCH(bool, bold);
        auto *text = static_cast<GraphicsTextItem *>(addItem(Text));
        QFont font = text->font();
        font.setWeight(weight);
        // Italic is set as well, so the italic button is checked independently of the weight.
        font.setItalic(true);
        text->setFont(font);
        m_panel->setItem(text);
        QCOMPARE(field<QAbstractButton>("boldBtn")->isChecked(), bold);
        QVERIFY(field<QAbstractButton>("ItalicBtn")->isChecked());
        QVERIFY(!field<QAbstractButton>("underLineBtn")->isChecked());
        // Showing the state runs no click handler: the weight stays.
        QCOMPARE(text->font().weight(), weight);
    }

    void shouldWriteEachFieldIntoTheItem()
    {
        auto *text = static_cast<GraphicsTextItem *>(addItem(Text));
        m_panel->setItem(text);
        field<QSpinBox>("itemY")->setValue(300);
        field<QSpinBox>("ItemRotation")->setValue(-90);
        field<QSpinBox>("fontSizeSpinBox")->setValue(40);
        field<QSpinBox>("textSpaceSpinBox")->setValue(-7);
        field<QAbstractButton>("boldBtn")->click();
        field<QAbstractButton>("ItalicBtn")->click();
        field<QAbstractButton>("underLineBtn")->click();
        // Scale boxes count in tenths: 15.0 becomes a factor of 1.5 and 5.0 a factor of 0.5, as
        // the transform check shows.
        field<QDoubleSpinBox>("horizontalScaleSpinbox")->setValue(15.0);
        field<QDoubleSpinBox>("verticalScaleSpinbox")->setValue(5.0);
        QCOMPARE(text->y(), 300.0);
        QCOMPARE(text->rotation(), -90.0);
        QCOMPARE(text->font().pixelSize(), 40);
        QCOMPARE(text->font().letterSpacing(), -7.0);
        // Clicking bold sets weight 75, not just any weight above 57.
        QCOMPARE(text->font().weight(), 75);
        QCOMPARE(text->font().style(), QFont::StyleItalic);
        QVERIFY(text->font().underline());
        QCOMPARE(text->transform(), QTransform::fromScale(1.5, 0.5));

        // Reset returns both factors to 1.0 (shown as 10.0) and clears the transform.
        field<QAbstractButton>("resetScaleBtn")->click();
        QCOMPARE(text->transform(), QTransform());
        QCOMPARE(text->horizontalScale(), 10.0);
        QCOMPARE(text->verticalScale(), 10.0);
        QCOMPARE(field<QDoubleSpinBox>("horizontalScaleSpinbox")->value(), 10.0);
        QCOMPARE(field<QDoubleSpinBox>("verticalScaleSpinbox")->value(), 10.0);
    }

    // No item is set, yet reset still restores both boxes to 10.0.
    void shouldResetTheFieldsWithoutAnItem()
    {
        field<QDoubleSpinBox>("horizontalScaleSpinbox")->setValue(20.0);
        field<QDoubleSpinBox>("verticalScaleSpinbox")->setValue(3.0);
        field<QAbstractButton>("resetScaleBtn")->click();
        QCOMPARE(field<QDoubleSpinBox>("horizontalScaleSpinbox")->value(), 10.0);
        QCOMPARE(field<QDoubleSpinBox>("verticalScaleSpinbox")->value(), 10.0);
    }

    void shouldLeaveAnUnlistedFamilyToTheItem()
    {
        auto *combo = field<QComboBox>("fontComboBox");
        // Entries carry the family as item data, and findData needs an exact match.
        const int mono = combo->findData(QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(mono >= 0);
        auto *listed = static_cast<GraphicsTextItem *>(addItem(Text));
        listed->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        m_panel->setItem(listed);
        QCOMPARE(combo->currentIndex(), mono);

        // Not registered: no entry, and the item keeps its family although the box showed one before.
        auto *unlisted = static_cast<GraphicsTextAbstract *>(addItem(Time));
        unlisted->setFont(QFont(QStringLiteral("Unregistered Family")));
        m_panel->setItem(unlisted);
        // -1 means no entry is selected.
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(unlisted->font().family(), QStringLiteral("Unregistered Family"));
        // The item shown earlier must not receive the unlisted family either.
        QCOMPARE(listed->font().family(), QStringLiteral("DejaVu Sans Mono"));
        // The family must match exactly, letter case included.
        unlisted->setFont(QFont(QStringLiteral("dejavu sans mono")));
        // Re-reads the current item without another setItem.
        m_panel->refreshFromItem();
        QCOMPARE(combo->currentIndex(), -1);

        // Choosing an entry writes the family into the current item, here a date/time item.
        combo->setCurrentIndex(mono);
        QCOMPARE(unlisted->font().family(), QStringLiteral("DejaVu Sans Mono"));
    }

    void shouldKeepTheShownSizeSpacingAndStyleWhenTheFamilyChanges()
    {
        // The size and spacing the panel shows already (from the item before), so showing the read item's
        // values writes nothing into it. Bold, italic and underline come with the font string only, as another
        // writer may store them.
        auto *before = static_cast<GraphicsTextItem *>(addItem(Text));
        before->setFontPixelSize(60);
        before->setLetterSpacing(7);
        m_panel->setItem(before);

        // An item as a label file gives it: the font set at once.
        auto *read = new GraphicsTextItem;
        QFont font(QStringLiteral("Unregistered Family"));
        font.setPixelSize(60);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        QJsonObject obj;
        obj.insert(QStringLiteral("TextFont"), font.toString());
        obj.insert(QStringLiteral("TextFontSpace"), 7);
        QVERIFY(read->readItemJson(obj));
        // The scene takes ownership, so the host's teardown deletes it.
        m_scene->addItem(read);
        m_panel->setItem(read);

        auto *combo = field<QComboBox>("fontComboBox");
        // Only the family changes. The size, spacing and style checks that follow must still match
        // what the JSON gave.
        combo->setCurrentIndex(combo->findData(QStringLiteral("DejaVu Sans Mono")));
        QCOMPARE(read->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(read->font().pixelSize(), 60);
        QCOMPARE(read->font().letterSpacing(), 7.0);
        QCOMPARE(field<QSpinBox>("fontSizeSpinBox")->value(), 60);
        QVERIFY(field<QAbstractButton>("boldBtn")->isChecked());
        QVERIFY(read->font().bold());
        QVERIFY(read->font().italic());
        QVERIFY(read->font().underline());
    }

    // setItem(nullptr) keeps the item already shown; clearItem drops it.
    void shouldKeepItsItemOnNullAndDropItOnClear()
    {
        QGraphicsItem *item = addItem(Text);
        m_panel->setItem(item);
        m_panel->setItem(nullptr);
        // After setItem(nullptr), a box change still reaches the earlier item.
        field<QSpinBox>("itemX")->setValue(40);
        QCOMPARE(item->x(), 40.0);
        m_panel->clearItem();
        QCOMPARE(m_panel->item(), nullptr);
        field<QSpinBox>("itemX")->setValue(50);
        field<QSpinBox>("fontSizeSpinBox")->setValue(99);
        // With no item, refreshing reads nothing, so the box keeps 50 and the item keeps x 40 and
        // its size.
        m_panel->refreshFromItem();
        QCOMPARE(item->x(), 40.0);
        QVERIFY(static_cast<GraphicsTextItem *>(item)->font().pixelSize() != 99);
        QCOMPARE(field<QSpinBox>("itemX")->value(), 50);
    }
};

QTEST_MAIN(TestGeneralSetWidget)
#include "tst_generalsetwidget.moc"
