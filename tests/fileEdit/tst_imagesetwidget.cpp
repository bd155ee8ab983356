/*
 * Tests the image settings panel: its width and height boxes, loading a picture through the
 * resource manager that the Select Image button opens, and switching the panel between items. For
 * each test, init creates a fresh environment, command runner, scene and 1024 x 600 window, and
 * cleanup closes open messages before destroying them. Panels are children of the window and items
 * belong to the scene. Pictures are written under relative Image/ paths, and the same strings are
 * passed to selectFile and loadImage.
 */
#include "graphicsimageitem.h"
#include "graphicsscene.h"
#include "graphicstextitem.h"
#include "imagesetwidget.h"
#include "messageprobe.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

namespace {

// Writes a white picture of the given size. A failed QVERIFY here returns only from this helper,
// so the test records the failure and goes on.
void writePicture(const QString &path, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(path));
}

QSpinBox *widthBox(QWidget *panel)
{
    return panel->findChild<QSpinBox *>(QStringLiteral("imageWidthSpinBox"));
}

QSpinBox *heightBox(QWidget *panel)
{
    return panel->findChild<QSpinBox *>(QStringLiteral("imageHeightSpinBox"));
}

// Reads the width and height boxes as one size.
QSize shown(QWidget *panel)
{
    return QSize(widthBox(panel)->value(), heightBox(panel)->value());
}

} // namespace

class TestImageSetWidget : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    QScopedPointer<RecordingCommandRunner> m_runner;
    QScopedPointer<GraphicsScene> m_scene;
    QScopedPointer<QWidget> m_window;

    GraphicsImageItem *addImage()
    {
        auto *item = new GraphicsImageItem;
        m_scene->addItem(item);
        return item;
    }

    ImageSetWidget *openPanel(QGraphicsItem *item)
    {
        // The panel shows the given item from the start, without a separate setItem call.
        auto *panel = new ImageSetWidget(item, m_window.data());
        panel->show();
        return panel;
    }

    // Presses Select Image and returns the resource manager it opened.
    ResourceManage *selectImage(ImageSetWidget *panel)
    {
        // Managers are counted before the click, so one left over from an earlier press is not
        // taken for the new one. The result is nullptr unless exactly one new manager appeared.
        const int before = m_window->findChildren<ResourceManage *>().size();
        panel->findChild<QAbstractButton *>(QStringLiteral("selectImageToolButton"))->click();
        const QList<ResourceManage *> managers = m_window->findChildren<ResourceManage *>();
        if (managers.size() != before + 1)
            return nullptr;
        return managers.last();
    }

private slots:
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
    }
    void init()
    {
        m_env.reset(new TestEnvironment);
        m_runner.reset(new RecordingCommandRunner);
        m_scene.reset(new GraphicsScene);
        m_window.reset(new QWidget);
        m_window->resize(1024, 600);
        m_window->show();
    }
    void cleanup()
    {
        // Messages are closed before the window and scene they refer to are destroyed.
        MessageProbe::closeAll();
        m_window.reset();
        m_scene.reset();
        m_runner.reset();
        m_env.reset();
    }

    void shouldLoadTheChosenPictureAndShowItsSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("widthShownBefore");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("200 x 100") << QSize(200, 100) << 240 << QSize(200, 100) << QStringList();
        // A width of 4000 is capped at 3000 in the box, in the item and in the scaled pixmap,
        // while the height of 100 stays.
        QTest::newRow("4000 wide") << QSize(4000, 100) << 240 << QSize(3000, 100) << QStringList();
        // The box showed 3000 already, so no change reaches the item through the box.
        QTest::newRow("4000 wide, 3000 shown before") << QSize(4000, 100) << 3000 << QSize(3000, 100) << QStringList();
        // No file is written, so the item falls back to the 240 x 240 placeholder, the 500 shown
        // before is replaced, and one message is reported.
        QTest::newRow("missing file") << QSize() << 500 << QSize(240, 240)
                                      << QStringList { "Can not find the file pic.png!" };
    }
    void shouldLoadTheChosenPictureAndShowItsSize()
    {
        QFETCH(QSize, picture);
        QFETCH(int, widthShownBefore);
        QFETCH(QSize, expected);
        QFETCH(QStringList, messages);
        if (picture.isValid())
            writePicture(QStringLiteral("Image/pic.png"), picture);
        GraphicsImageItem *item = addImage();
        ImageSetWidget *panel = openPanel(item);
        QCOMPARE(shown(panel), QSize(240, 240));
        widthBox(panel)->setValue(widthShownBefore);
        // The width box writes straight into the item's m_width.
        QCOMPARE(item->m_width, widthShownBefore);

        ResourceManage *manager = selectImage(panel);
        QVERIFY(manager);
        QCOMPARE(manager->mode(), int(ImageFiles));
        // The signal is emitted directly, as the manager does once a file is chosen.
        emit manager->selectFile(QStringLiteral("Image/pic.png"));

        QCOMPARE(shown(panel), expected);
        QCOMPARE(QSize(item->m_width, item->m_height), expected);
        // The shown pixmap is scaled to the box sizes, while sourcePixmap keeps the picture's own
        // size.
        QCOMPARE(item->pixmap().size(), expected);
        // The picture itself is kept at its own size (or the placeholder's).
        QCOMPARE(item->sourcePixmap().size(), picture.isValid() ? picture : QSize(240, 240));
        QCOMPARE(MessageProbe::take(), messages);
    }

    void shouldLoadEveryChoiceIntoTheCurrentItem()
    {
        writePicture(QStringLiteral("Image/a.png"), QSize(200, 100));
        writePicture(QStringLiteral("Image/b.png"), QSize(50, 40));
        GraphicsImageItem *first = addImage();
        GraphicsImageItem *second = addImage();
        ImageSetWidget *panel = openPanel(first);

        // Each press opens its own manager; the one opened first reports after the panel moved on.
        QPointer<ResourceManage> early = selectImage(panel);
        QPointer<ResourceManage> late = selectImage(panel);
        QVERIFY(early && late);
        auto *list = late->findChild<QListWidget *>(QStringLiteral("loaclListWidget"));
        const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("a.png"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Selects a.png in the late manager's list by clicking the middle of its row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        late->findChild<QAbstractButton *>(QStringLiteral("loadImageToolButton"))->click();
        QCOMPARE(first->imagePath(), QStringLiteral("Image/a.png"));
        QCOMPARE(shown(panel), QSize(200, 100));
        // After loading, the manager deletes itself; QTRY_VERIFY waits for the deferred deletion.
        QTRY_VERIFY(late.isNull());

        panel->setItem(second);
        // The early manager now reports into the panel's current item, the second. Its last
        // report, b.png, is the one that stays.
        emit early->selectFile(QStringLiteral("Image/a.png"));
        emit early->selectFile(QStringLiteral("Image/b.png"));
        QCOMPARE(second->imagePath(), QStringLiteral("Image/b.png"));
        QCOMPARE(second->pixmap().size(), QSize(50, 40));
        // The first item keeps a.png at 200 x 100.
        QCOMPARE(first->pixmap().size(), QSize(200, 100));
        QCOMPARE(shown(panel), QSize(50, 40));

        // Without an item a report changes nothing.
        panel->setItem(nullptr);
        emit early->selectFile(QStringLiteral("Image/a.png"));
        QCOMPARE(second->imagePath(), QStringLiteral("Image/b.png"));
        QCOMPARE(shown(panel), QSize(50, 40));
        // Without an item, the width box writes nothing: the second item keeps 50.
        widthBox(panel)->setValue(7);
        QCOMPARE(second->m_width, 50);
    }

    void shouldStretchThePictureToTheBoxes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("pixmap");
        // The boxes stretch the picture to any size; the 2:1 aspect of the 200 x 100 source is not
        // kept.
        QTest::newRow("wider, aspect not kept") << 400 << 100 << QSize(400, 100);
        QTest::newRow("taller") << 200 << 1600 << QSize(200, 1600);
        // A zero in either box gives a null pixmap of size 0 x 0.
        QTest::newRow("width 0") << 0 << 100 << QSize(0, 0);
        QTest::newRow("height 0") << 200 << 0 << QSize(0, 0);
    }
    void shouldStretchThePictureToTheBoxes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, pixmap);
        writePicture(QStringLiteral("Image/a.png"), QSize(200, 100));
        GraphicsImageItem *item = addImage();
        item->loadImage(QStringLiteral("Image/a.png"));
        ImageSetWidget *panel = openPanel(item);
        QCOMPARE(shown(panel), QSize(200, 100));
        widthBox(panel)->setValue(width);
        heightBox(panel)->setValue(height);
        QCOMPARE(QSize(item->m_width, item->m_height), QSize(width, height));
        QCOMPARE(item->pixmap().size(), pixmap);
        QCOMPARE(item->pixmap().isNull(), pixmap.isEmpty());
    }

    void shouldTakeOnlyImageItems()
    {
        GraphicsImageItem *image = addImage();
        auto *text = new GraphicsTextItem;
        m_scene->addItem(text);
        // The panel is first opened on a text item; changing the width there must not fail.
        ImageSetWidget *panel = openPanel(text);
        widthBox(panel)->setValue(100);
        panel->setItem(image);
        QCOMPARE(shown(panel), QSize(240, 240));
        // Showing a text item must detach the image, so the later width change leaves the image at
        // 240.
        panel->setItem(text);
        widthBox(panel)->setValue(100);
        QCOMPARE(image->m_width, 240);
    }
};

QTEST_MAIN(TestImageSetWidget)
#include "tst_imagesetwidget.moc"
