/*
 * Qt Test suite that drives the file pages through their child widgets, found by object name, and
 * checks their signals with QSignalSpy. FileManage lists labels and hands one over, FileEdit saves
 * in each edit mode, and ResourceManage lists files by mode and copies to and unmounts the USB
 * disk. init gives each test a fresh TestEnvironment, and files are written relative to it.
 * cleanup closes any open message windows before that environment is dropped.
 */
#include "counter.h"
#include "counterset.h"
#include "customdate.h"
#include "customedateset.h"
#include "devicepaths.h"
#include "fileedit.h"
#include "filemanage.h"
#include "graphicsscene.h"
#include "graphicsview.h"
#include "messageprobe.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// A failed QVERIFY2 returns only from this helper, so the calling test keeps running although it
// is already marked failed; the button's object name is the failure message.
void click(QWidget *page, const char *name)
{
    auto *button = page->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Writes a label with one text item through the label model.
void writeLabel(const QString &path)
{
    // Scene and view live only for this call and write a real label file through saveSprFile, so
    // the pages under test read what the label code itself produces.
    GraphicsScene scene;
    GraphicsView view;
    view.setScene(&scene);
    scene.addNewItem(Text);
    QVERIFY(view.saveSprFile(path));
}

// Keeps the list's row order, so a comparison checks both which files are listed and how they are
// sorted.
QStringList names(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

} // namespace

class TestEditPages : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void init() { m_env.reset(new TestEnvironment); }
    void cleanup()
    {
        MessageProbe::closeAll();
        m_env.reset();
    }

    // b.spr is written before a.spr but "a" is listed first, and log.txt is left out, so only .spr
    // files appear and their names are shown without the suffix.
    void shouldListLabelsAndHandOverTheChosenOne()
    {
        writeLabel(QStringLiteral("Spray/b.spr"));
        writeLabel(QStringLiteral("Spray/a.spr"));
        m_env->writeFile(QStringLiteral("Spray/log.txt"), "not a label");
        QWidget window;
        window.resize(1024, 600);
        // The QPointer becomes null once the page deletes itself, which is how the test sees the
        // page close after a hand-over.
        QPointer<FileManage> page = new FileManage(&window);
        window.show();
        QSignalSpy load(page.data(), &FileManage::loadFile);
        auto *list = page->findChild<QListWidget *>(QStringLiteral("fileListWidget"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("a"));

        writeLabel(QStringLiteral("Spray/c.spr"));
        // c.spr is written after the page is open, so the list must pick up new files while it is
        // shown; QTRY waits for that.
        QTRY_COMPARE(list->count(), 3);

        // With no row chosen, toPrintBtn emits nothing and leaves the page open.
        click(page, "toPrintBtn");
        QCOMPARE(load.count(), 0);
        QVERIFY(page && page->isVisible());

        list->setCurrentRow(1);
        // Choosing row 1 ("b") loads a preview into the page's own view, so its scene holds the
        // label's item.
        QVERIFY(!page->findChild<GraphicsView *>(QStringLiteral("graphicsView"))->scene()->items().isEmpty());
        click(page, "toPrintBtn");
        QCOMPARE(load.count(), 1);
        // The signal carries the relative path "Spray/b.spr", not the listed name "b".
        QCOMPARE(load.first().first().toString(), QStringLiteral("Spray/b.spr"));
        QTRY_VERIFY(page.isNull());
    }

    // printTestBtn hands over a fixed test label path without any file being chosen, then the page
    // closes.
    void shouldHandOverTheTestLabel()
    {
        QWidget window;
        QPointer<FileManage> page = new FileManage(&window);
        QSignalSpy load(page.data(), &FileManage::loadFile);
        click(page, "printTestBtn");
        QCOMPARE(load.count(), 1);
        QCOMPARE(load.first().first().toString(), QStringLiteral("Spray/printTestFile.spr"));
        QTRY_VERIFY(page.isNull());
    }

    void shouldSaveAndSignalByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QString>("loaded");
        // EditCurrentFile saves and asks once for the current print file to be refreshed;
        // EditListedFile saves and instead emits loadFile with the base name "b".
        QTest::newRow("current file") << int(EditCurrentFile) << 1 << QString();
        QTest::newRow("listed file") << int(EditListedFile) << 0 << QStringLiteral("b");
    }
    void shouldSaveAndSignalByMode()
    {
        QFETCH(int, mode);
        QFETCH(int, refreshes);
        QFETCH(QString, loaded);
        writeLabel(QStringLiteral("Spray/b.spr"));
        QWidget window;
        QPointer<FileEdit> page = new FileEdit(QStringLiteral("Spray/b.spr"), mode, &window);
        window.show();
        // The page opens with the file's single text item; one more is added so the reload below
        // can tell whether the save happened.
        QCOMPARE(page->scene()->items().size(), 1);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("toPrintBtn"))->isVisible());
        page->scene()->addNewItem(Text);
        QSignalSpy refresh(page.data(), &FileEdit::refreshCurPrintFile);
        QSignalSpy load(page.data(), &FileEdit::loadFile);
        click(page, "okBtn");
        QCOMPARE(refresh.count(), refreshes);
        QCOMPARE(load.count(), loaded.isEmpty() ? 0 : 1);
        if (!loaded.isEmpty())
            QCOMPARE(load.first().first().toString(), loaded);
        QTRY_VERIFY(page.isNull());

        GraphicsScene scene;
        GraphicsView view;
        view.setScene(&scene);
        QVERIFY(view.loadSprFile(QStringLiteral("Spray/b.spr")));
        // Two items after reloading prove okBtn saved the edited scene to the same path in both
        // modes.
        QCOMPARE(scene.items().size(), 2);
    }

    void shouldShowToPrintOnlyForANewFile()
    {
        QWidget window;
        auto *page = new FileEdit(QString(), NewFile, &window);
        window.show();
        // Only a NewFile page shows toPrintBtn, and the page fills the whole parent rectangle.
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("toPrintBtn"))->isVisible());
        QCOMPARE(page->geometry(), window.rect());
    }

    void shouldListTheFilesOfTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QStringList>("udisk");
        // Expected lists are in case-sensitive order, so "i.JPEG" comes before "i.bmp"; x.gif and
        // u.doc appear in no mode, and fonts list nothing from the USB disk.
        QTest::newRow("labels") << int(LabelFiles) << QStringList { "a.spr" } << QStringList { "u.spr" };
        QTest::newRow("images") << int(ImageFiles) << QStringList { "i.JPEG", "i.bmp", "i.png" }
                                << QStringList { "u.jpg" };
        QTest::newRow("data") << int(DataFiles) << QStringList { "d.xlsx", "log.txt" } << QStringList { "u.txt" };
        QTest::newRow("fonts") << int(FontFiles) << QStringList { "f.ttc", "f.ttf" } << QStringList();
    }
    void shouldListTheFilesOfTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, local);
        QFETCH(QStringList, udisk);
        for (const char *file : { "Spray/a.spr", "Spray/log.txt", "Spray/d.xlsx", "Image/i.png", "Image/i.bmp",
                 "Image/i.JPEG", "Image/x.gif", "fonts/f.ttf", "fonts/f.ttc", "udisk/u.spr", "udisk/u.jpg",
                 "udisk/u.txt", "udisk/u.doc" })
            m_env->writeFile(QLatin1String(file), "x");
        QWidget window;
        auto *page = new ResourceManage(&window);
        // The page is hidden until shown and has a fixed 800x600 size; setMode must come before
        // show so the lists are filled for that mode.
        QVERIFY(!page->isVisibleTo(&window));
        QCOMPARE(page->size(), QSize(800, 600));
        page->setMode(mode);
        page->show();
        window.show();
        QCOMPARE(names(page->findChild<QListWidget *>(QStringLiteral("localListWidget"))), local);
        QCOMPARE(names(page->findChild<QListWidget *>(QStringLiteral("udiskListWidget"))), udisk);
        // loadImageBtn appears only for images, and the preview only for images and data files.
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("loadImageBtn"))->isVisible(), mode == ImageFiles);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("previewLabel"))->isVisible(),
            mode == ImageFiles || mode == DataFiles);
    }

    void shouldCopyToTheUdiskAndRemoveIt()
    {
        // While the runner exists it records the commands the page issues, so removing the disk
        // can be checked without unmounting anything.
        RecordingCommandRunner runner;
        m_env->writeFile(QStringLiteral("Spray/log.txt"), "[2024-03-26 08:15:00]:x\r\n");
        QWidget window;
        auto *page = new ResourceManage(&window);
        page->setMode(DataFiles);
        page->show();
        window.show();
        page->findChild<QListWidget *>(QStringLiteral("localListWidget"))->setCurrentRow(0);
        click(page, "copyToUdiskBtn");
        // With no udisk folder, copying does nothing.
        QVERIFY(!QFileInfo::exists(QStringLiteral("udisk"))); // no USB disk: nothing copied, no folder made

        QVERIFY(QDir().mkdir(QStringLiteral("udisk")));
        click(page, "copyToUdiskBtn");
        QFile copied(QStringLiteral("udisk/log.txt"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        // The copy keeps the bytes exactly, the CRLF line end included, and the USB list is
        // refreshed to show the new file.
        QCOMPARE(copied.readAll(), QByteArray("[2024-03-26 08:15:00]:x\r\n"));
        QCOMPARE(names(page->findChild<QListWidget *>(QStringLiteral("udiskListWidget"))), QStringList { "log.txt" });

        // Calls are cleared so the check below looks only at what removeUdiskBtn issues.
        runner.calls.clear();
        click(page, "removeUdiskBtn");
        // Removing the disk runs umount on the disk directory given by DevicePaths.
        QCOMPARE(runner.lines().last(), (QStringList { "umount", DevicePaths::udiskDir() }));
    }
};

QTEST_MAIN(TestEditPages)
#include "tst_editpages.moc"
