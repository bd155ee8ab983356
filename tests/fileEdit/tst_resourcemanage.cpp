/*
 * Qt Test suite for the ResourceManage page, run against real files in the test environment and in
 * the USB disk folder. Each test writes the files it needs, opens the page in one mode inside a
 * 1024 x 600 parent window, clicks list entries and buttons as the operator would, then checks the
 * lists, the emitted signal, the commands RecordingCommandRunner recorded and the messages
 * MessageProbe caught. init builds a fresh environment, runner, mount check and window before
 * every data row, and cleanup destroys them in reverse order, starting with the window that owns
 * the page. Most tests play cp through the runner's onRun hook, which writes files as a copy
 * would, so the page's own handling around the command is checked on disk. Helpers resolve disk
 * paths, build pictures with chosen declared sizes, and watch named pipes from a thread to see
 * whether the page opened one.
 */
#include "devicepaths.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "mountcheck.h"
#include "recordingcommandrunner.h"
#include "resourcemanage.h"
#include "shellresources.h"
#include "slotconnectionguard.h"
#include "syncrecorder.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Answers whether the USB disk is mounted as the test says; installed while it lives.
class ScriptedMountCheck : public MountCheck
{
public:
    // Registers this object as the global MountCheck, so the page's mount queries reach it and not
    // the real check.
    ScriptedMountCheck() { MountCheck::setInstance(this); }
    // Clears the registration so no later query reaches a destroyed object; cleanup resets the
    // window before this check, so the page is gone first.
    ~ScriptedMountCheck() override { MountCheck::setInstance(nullptr); }
    bool isMounted(const QString &folder) override
    {
        // Every queried folder is kept in order, so a test can check which folder the page asked
        // about last.
        asked << folder;
        return mounted;
    }

    // True by default, so the disk counts as mounted unless a test sets it to false before the
    // action it checks.
    bool mounted = true;
    QStringList asked;
};

// Appends the name straight onto DevicePaths::udiskDir() with no separator added; the default
// empty name gives the disk folder itself.
QString udisk(const QString &name = QString())
{
    return DevicePaths::udiskDir() + name;
}

// Creates the disk folder first, so a test may call this before anything else exists. A failed
// open returns from this helper only; the test is marked failed while the caller runs on.
void writeUdiskFile(const QString &name, const QByteArray &content = "x")
{
    QDir().mkpath(udisk());
    QFile file(udisk(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A GIF whose screen is of that size, holding one picture of 1 x 1 pixel.
QByteArray gifOfScreen(const QSize &screen)
{
    // Only the two 16-bit fields after the header depend on the size; everything appended after
    // them is the same for every size.
    QByteArray gif("GIF89a");
    // Writes the value low byte first: 9000 is 0x2328, so it appends 0x28 then 0x23. Only the low
    // 16 bits are kept.
    const auto le16 = [&gif](int value) { gif.append(char(value & 0xff)).append(char(value >> 8)); };
    le16(screen.width());
    le16(screen.height());
    gif.append(QByteArray::fromHex("800000000000ffffff2c00000000010001000002024401003b"));
    return gif;
}

// An icon whose directory names 16 x 16 pixels, holding a PNG of that size.
QByteArray iconHolding(const QSize &size)
{
    // A black picture of the requested size, encoded as PNG into memory; its width and height are
    // what the icon's contents really decode to.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // These leading bytes are the same for every size, so only the appended PNG carries the
    // requested dimensions.
    QByteArray icon = QByteArray::fromHex("0000010001001010000001002000");
    // Appends four bytes, least significant first: a PNG of 300 bytes gives 0x2C, 0x01, 0x00,
    // 0x00.
    const auto le32 = [&icon](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            icon.append(char((value >> shift) & 0xff));
    };
    // The PNG's byte length and then a second fixed field follow the leading bytes, and the PNG
    // itself comes last.
    le32(quint32(png.size()));
    le32(22);
    return icon + png;
}

QListWidget *localList(QWidget *page)
{
    // Looks the list up by its object name as it stands; findChild gives null when no child has
    // that name.
    return page->findChild<QListWidget *>(QStringLiteral("loaclListWidget"));
}

QListWidget *udiskList(QWidget *page)
{
    return page->findChild<QListWidget *>(QStringLiteral("udiskListWidget"));
}

QStringList names(QListWidget *list)
{
    // Texts are kept in list order, so comparing the result also checks the page's sort order,
    // e.g. "i.bmp", "i.JPEG", "i.png" in the images row.
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Clicks an entry as the operator does: the list takes the focus, the entry becomes current and selected.
void clickEntry(QListWidget *list, const QString &text)
{
    // The first match is clicked when several entries share the text.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // Fails the test with the missing entry's text as the message, and returns before any click.
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The point is the item's centre in viewport coordinates, so the entry must be visible in the
    // viewport for the click to land on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Opens the named pipe for writing, without waiting, for as long as it lives or until that succeeds, which it does
// only while somebody waits to read from it; the reader then sees the pipe end. With `everyReader`, it goes on until
// stopped and so lets every waiting reader go.
class PipeWatch
{
public:
    // The thread starts in the initializer list; m_thread is declared after the path and both
    // flags, so they are built before the thread reads them.
    explicit PipeWatch(const QString &path, bool everyReader = false)
        : m_path(QFile::encodeName(path))
        , m_thread([this, everyReader] {
            // A single-reader watch gives up after 60 seconds, so a page that never opens the pipe
            // cannot keep it running longer than that.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!m_stop && (everyReader || std::chrono::steady_clock::now() < end)) {
                // Opening a FIFO for writing without blocking fails while no reader has it open,
                // so success means a reader was waiting; closing at once gives that reader
                // end-of-file instead of leaving it blocked.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // Set before the close, so stop() reports the reader even if the loop ends on
                    // the next check.
                    m_readerWaited = true;
                    ::close(fd);
                    // With everyReader the loop retries at once, so a second or later reader is
                    // released as well.
                    if (everyReader)
                        continue;
                    return;
                }
                // Polls every 20 ms, so a blocked reader waits at most about that long before it
                // is released.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    // Joining in the destructor keeps the thread from outliving the path and flags it reads.
    ~PipeWatch() { stop(); }
    // Whether somebody waited on the pipe meanwhile.
    bool stop()
    {
        // The flag is read by the loop on each pass, so the join waits at most one poll interval
        // or one open attempt.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // True if, at any moment while the thread ran, a reader had the pipe open.
        return m_readerWaited;
    }

private:
    // Encoded with QFile::encodeName, since ::open takes the file system's byte form of the path.
    const QByteArray m_path;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_readerWaited { false };
    std::thread m_thread;
};

// The arguments of every rm run.
QStringList rmArguments(const RecordingCommandRunner &runner)
{
    // Arguments of all rm runs are joined in run order, so two runs with one argument each give a
    // list of two; calls of other programs are ignored.
    QStringList arguments;
    for (const RecordingCommandRunner::Call &call : runner.calls) {
        if (call.program == QLatin1String("rm"))
            arguments << call.arguments;
    }
    return arguments;
}

// The paths with "udisk:" standing for the disk folder.
QStringList withDiskFolder(const QStringList &paths)
{
    QStringList resolved;
    for (const QString &path : paths)
        resolved << (path.startsWith(QLatin1String("udisk:")) ? udisk(path.mid(6)) : path);
    return resolved;
}

void click(QWidget *page, const QString &name)
{
    // Any QAbstractButton with that object name is found; a missing one fails the test with the
    // name as the message and nothing is clicked.
    auto *button = page->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

} // namespace

class TestResourceManage : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;
    // Records every command the page runs; tests script exit codes per program and let onRun write
    // the files a command would.
    QScopedPointer<RecordingCommandRunner> m_runner;
    QScopedPointer<ScriptedMountCheck> m_mount;
    // The page's parent; destroying it in cleanup destroys the page with it.
    QScopedPointer<QWidget> m_window;

    // Returns the page, or null when the window does not become active; tests that go on to click
    // need an active window for the simulated input.
    ResourceManage *open(int mode)
    {
        // Built without a mode and then switched with setMode, which is why a fresh page records
        // two refreshes.
        auto *page = new ResourceManage(m_window.data());
        page->setMode(mode);
        page->show();
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.data()))
            return nullptr;
        return page;
    }

private slots:
    // Runs once before all test functions, unlike init, which runs before each data row.
    void initTestCase()
    {
        installSlotConnectionGuard();
        initShellResources();
    }
    void init()
    {
        // Fresh objects for every row, so the files and recorded calls of one row never reach the
        // next.
        m_env.reset(new TestEnvironment);
        m_runner.reset(new RecordingCommandRunner);
        m_mount.reset(new ScriptedMountCheck);
        m_window.reset(new QWidget);
        m_window->resize(1024, 600);
    }
    void cleanup()
    {
        // The window, and the page with it, goes first, while the mount check, runner and
        // environment it may use still exist; the rest follow in the reverse order of init.
        m_window.reset();
        MessageProbe::closeAll();
        m_mount.reset();
        m_runner.reset();
        m_env.reset();
    }

    void shouldListTheFilesOfTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QStringList>("onDisk");
        // The label row shows the filtering rules: ".hidden.spr" and the folder "folder.spr" are
        // left out, while the disk's "U.SPR" is listed in spite of its upper-case suffix.
        QTest::newRow("labels") << int(LabelFiles) << QStringList { "a b.spr" } << QStringList { "U.SPR" };
        // Only the image suffixes appear: x.gif stays out of the local list, and u.txt and U.SPR
        // out of the disk list.
        QTest::newRow("images") << int(ImageFiles) << QStringList { "i.bmp", "i.JPEG", "i.png" }
                                << QStringList { "u.jpg" };
        // Text and spreadsheet files only; the disk's u.doc is never listed.
        QTest::newRow("data") << int(DataFiles) << QStringList { "d.xlsx", "log.txt" } << QStringList { "u.txt" };
        // Fonts are listed locally, while no disk file matches, so the disk list stays empty.
        QTest::newRow("fonts") << int(FontFiles) << QStringList { "f.ttc", "f.ttf" } << QStringList();
    }
    void shouldListTheFilesOfTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, local);
        QFETCH(QStringList, onDisk);
        // Every mode's files exist together, so each row also proves the other modes' files are
        // filtered out.
        for (const char *file : { "Spray/a b.spr", "Spray/log.txt", "Spray/d.xlsx", "Spray/.hidden.spr", "Image/i.png",
                 "Image/i.bmp", "Image/i.JPEG", "Image/x.gif", "fonts/f.ttf", "fonts/f.ttc" })
            m_env->writeFile(QLatin1String(file), "x");
        // A folder whose name ends in a label suffix, which must not be listed as a file.
        QDir().mkpath(QStringLiteral("Spray/folder.spr"));
        for (const char *file : { "U.SPR", "u.jpg", "u.txt", "u.doc" })
            writeUdiskFile(QLatin1String(file));

        ResourceManage *page = open(mode);
        QVERIFY(page);
        QCOMPARE(page->mode(), mode);
        // The page fills its parent exactly, the rule shouldCoverItsParent checks again after a
        // resize.
        QCOMPARE(page->geometry(), m_window->rect());
        QCOMPARE(names(localList(page)), local);
        QCOMPARE(names(udiskList(page)), onDisk);
        QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("removeUdiskBtn"))->text(),
            QStringLiteral("Remove U Disk"));
        // The load button shows only in image mode, while the preview area serves both image and
        // data modes.
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("loadImageToolButton"))->isVisible(), mode == ImageFiles);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("imagePreviewWidget"))->isVisible(),
            mode == ImageFiles || mode == DataFiles);
        // Built in mode 0 and set to its mode: two refreshes, each flushing the disk without a time limit.
        QCOMPARE(m_runner->lines(), (QList<QStringList> { { "sync" }, { "sync" } }));
        // Both refreshes run sync, and the first of them passes -1 as its time limit.
        QCOMPARE(m_runner->calls.first().timeoutMs, -1);
    }

    // The page lies over all of its parent, following its size: nothing of the page behind can be tapped.
    void shouldCoverItsParent()
    {
        // Created before the page, so the later sibling page lies above it where they overlap.
        auto *behind = new QPushButton(QStringLiteral("Delete"), m_window.data());
        behind->setGeometry(m_window->width() - 100, 200, 90, 50);
        ResourceManage *page = open(LabelFiles);
        QVERIFY(page);
        QSignalSpy pressed(behind, &QAbstractButton::clicked);
        const QPoint point = behind->geometry().center();
        // Sent to the window at the button's centre, so the event reaches whatever widget lies on
        // top there.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, point);
        QCOMPARE(pressed.count(), 0);
        // The widget at that point must be the page or one of its children.
        QVERIFY(page->isAncestorOf(m_window->childAt(point)) || m_window->childAt(point) == page);

        // After the window grows, the page must have followed to the new size.
        m_window->resize(1100, 650);
        QCOMPARE(page->geometry(), m_window->rect());
    }

    // A link on the disk would lead the preview, the copy and the chosen path to any file of the device.
    void shouldListNoLinksOnTheDisk()
    {
        // writeFile returns the file's path, which the link below points to.
        const QString secret = m_env->writeFile(QStringLiteral("secret.txt"), "root:x:0:0\n");
        writeUdiskFile(QStringLiteral("plain.txt"));
        // QFile::link makes a symbolic link on the disk; the page must not list it.
        QVERIFY(QFile::link(secret, udisk(QStringLiteral("link.txt"))));
        ResourceManage *page = open(DataFiles);
        QCOMPARE(names(udiskList(page)), QStringList { "plain.txt" });

        // Replacing a link of the label's name puts the label there; the file it led to stays as it was.
        m_env->writeFile(QStringLiteral("Spray/link.txt"), "label data");
        // setMode refreshes the lists, so the local label written above is listed before it is
        // clicked.
        page->setMode(DataFiles);
        // This cp opens the existing target for writing, which follows a link; had the page left
        // the link in place, the file it points to would be overwritten.
        m_runner->onRun = [](const RecordingCommandRunner::Call &call) {
            QFile in(call.arguments.value(0));
            QFile out(call.arguments.value(1)); // as cp does: an existing target is opened, links followed
            if (call.program == QLatin1String("cp") && in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        };
        clickEntry(localList(page), QStringLiteral("link.txt"));
        click(page, QStringLiteral("cpToUToolButton"));
        // The file the link led to must still hold its original content.
        QFile kept(secret);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("root:x:0:0\n"));
        QFile copied(udisk(QStringLiteral("link.txt")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("label data"));
        // The copy replaced the link itself with a regular file holding the label.
        QVERIFY(!QFileInfo(copied.fileName()).isSymLink());
    }

    void shouldShowNoDiskAndCopyNothingWithoutOne()
    {
        // No disk folder was created in this test, so the refresh below finds no disk.
        ResourceManage *page = open(LabelFiles);
        m_env->writeFile(QStringLiteral("Spray/a.spr"), "x");
        // The refresh lists a.spr, written after the page opened, and finds no disk folder.
        click(page, QStringLiteral("freshToolButton"));
        QCOMPARE(
            page->findChild<QAbstractButton *>(QStringLiteral("removeUdiskBtn"))->text(), QStringLiteral("No U Disk"));
        QCOMPARE(udiskList(page)->count(), 0);

        clickEntry(localList(page), QStringLiteral("a.spr"));
        // Unmounted only for the copy, after the entry was clicked.
        m_mount->mounted = false;
        // Cleared so only the commands of the copy click are checked.
        m_runner->clear();
        click(page, QStringLiteral("cpToUToolButton"));
        QCOMPARE(m_runner->lines(), QList<QStringList>());
        QCOMPARE(MessageProbe::take(), QStringList { "No U Disk" });
        // The page must not create the disk folder when no disk is mounted.
        QVERIFY(!QFileInfo::exists(udisk()));
    }

    void shouldHandOverTheFileOfTheListClickedLast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("clicks"); // "local:name" or "disk:name", in order
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected"); // empty: nothing handed over
        QTest::addColumn<bool>("closes");
        const QString ok = QStringLiteral("okToolButton");
        const QString load = QStringLiteral("loadImageToolButton");
        // The last clicked list decides which file is handed over, whichever list was clicked
        // first.
        QTest::newRow("image, local, OK")
            << int(ImageFiles) << QStringList { "local:a b.png" } << ok << "Image/a b.png" << true;
        QTest::newRow("image, disk then local, Load Image")
            << int(ImageFiles) << QStringList { "disk:u.png", "local:a b.png" } << load << "Image/a b.png" << true;
        QTest::newRow("image, local then disk, Load Image")
            << int(ImageFiles) << QStringList { "local:a b.png", "disk:u.png" } << load << "udisk:u.png" << true;
        QTest::newRow("data, local then disk, OK")
            << int(DataFiles) << QStringList { "local:d.txt", "disk:u.txt" } << ok << "udisk:u.txt" << true;
        QTest::newRow("data, disk then local, OK")
            << int(DataFiles) << QStringList { "disk:u.txt", "local:d.txt" } << ok << "Spray/d.txt" << true;
        // Data mode closes on OK without emitting selectFile when nothing was chosen.
        QTest::newRow("data, nothing, OK") << int(DataFiles) << QStringList() << ok << QString() << true;
        // Image mode stays open on Load Image with nothing chosen, and emits nothing.
        QTest::newRow("image, nothing, Load Image") << int(ImageFiles) << QStringList() << load << QString() << false;
        // Label mode closes on OK but never hands a file over.
        QTest::newRow("labels, local, OK")
            << int(LabelFiles) << QStringList { "local:l.spr" } << ok << QString() << true;
    }
    void shouldHandOverTheFileOfTheListClickedLast()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, clicks);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        QFETCH(bool, closes);
        for (const char *file : { "Image/a b.png", "Spray/d.txt", "Spray/l.spr" })
            m_env->writeFile(QLatin1String(file), "x");
        for (const char *file : { "u.png", "u.txt" })
            writeUdiskFile(QLatin1String(file));

        // QPointer turns null once the page is deleted, which the closing rows wait for.
        QPointer<ResourceManage> page = open(mode);
        QSignalSpy chosen(page.data(), &ResourceManage::selectFile);
        for (const QString &step : clicks) {
            // The text after the first colon: "disk:u.png" gives "u.png".
            const QString name = step.section(QLatin1Char(':'), 1);
            clickEntry(step.startsWith(QLatin1String("local")) ? localList(page) : udiskList(page), name);
        }
        click(page, button);

        if (expected.isEmpty()) {
            QCOMPARE(chosen.count(), 0);
        } else {
            QCOMPARE(chosen.count(), 1);
            // The expected path resolved the same way withDiskFolder does; local paths stay
            // relative.
            const QString path = expected.startsWith(QLatin1String("udisk:")) ? udisk(expected.mid(6)) : expected;
            // The first argument of the one emitted selectFile signal.
            QCOMPARE(chosen.first().first().toString(), path);
        }
        if (closes)
            QTRY_VERIFY(page.isNull());
        else
            QVERIFY(page->isVisible());
    }

    void shouldCopyNamingTheTarget_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cpExit"); // -1: cp does not start
        QTest::addColumn<QStringList>("expected"); // source and target; "udisk:" stands for the disk folder
        QTest::addColumn<QStringList>("messages");
        const QString toDisk = QStringLiteral("cpToUToolButton");
        const QString toLocal = QStringLiteral("cpToLocalToolButton");
        // A name with a space checks the path is passed as one argument.
        QTest::newRow("label to the disk")
            << int(LabelFiles) << toDisk << "my label.spr" << 0
            << QStringList { "Spray/my label.spr", "udisk:my label.spr" } << QStringList();
        QTest::newRow("log to the disk") << int(DataFiles) << toDisk << "log.txt" << 0
                                         << QStringList { "Spray/log.txt", "udisk:log.txt" } << QStringList();
        // The Image folder is removed first, so the page must create it before copying.
        QTest::newRow("image to a missing folder") << int(ImageFiles) << toLocal << "u 1.png" << 0
                                                   << QStringList { "udisk:u 1.png", "Image/u 1.png" } << QStringList();
        QTest::newRow("font from the disk") << int(FontFiles) << toLocal << "f.ttf" << 0
                                            << QStringList { "udisk:f.ttf", "fonts/f.ttf" } << QStringList();
        QTest::newRow("cp fails") << int(LabelFiles) << toDisk << "my label.spr" << 1
                                  << QStringList { "Spray/my label.spr", "udisk:my label.spr" }
                                  << QStringList { "Copy failed!" };
        // cp failing to start must report the same message as cp exiting with an error.
        QTest::newRow("cp does not start")
            << int(DataFiles) << toLocal << "u.txt" << -1 << QStringList { "udisk:u.txt", "Spray/u.txt" }
            << QStringList { "Copy failed!" };
        // A disk log copied to the device is refused before any cp runs.
        QTest::newRow("disk log to the device") << int(DataFiles) << toLocal << "log.txt" << 0 << QStringList()
                                                << QStringList { "The log file can only be copied to the U Disk!" };
    }
    void shouldCopyNamingTheTarget()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(int, cpExit);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, messages);
        const bool toDisk = button == QLatin1String("cpToUToolButton");
        // Local folder by mode: images in Image/, fonts in fonts/, labels and data in Spray/.
        const QString local = mode == ImageFiles ? "Image/" : mode == FontFiles ? "fonts/" : "Spray/";
        // Copying to the disk needs the local source; copying to the device removes the local
        // folder so the target and its folder are both missing.
        if (toDisk)
            m_env->writeFile(local + name, "x");
        else
            QDir(local).removeRecursively();
        // For a copy to the disk the disk only holds an unrelated file, so the folder exists and
        // the target does not.
        writeUdiskFile(toDisk ? QStringLiteral("other") : name);
        if (cpExit < 0)
            m_runner->setNotStarted(QStringLiteral("cp"));
        else
            m_runner->setExitCode(QStringLiteral("cp"), cpExit);
        // Copies only when cp is meant to succeed; QFile::copy never overwrites an existing
        // target.
        m_runner->onRun = [cpExit](const RecordingCommandRunner::Call &call) {
            if (call.program == QLatin1String("cp") && cpExit == 0)
                QFile::copy(call.arguments.value(0), call.arguments.value(1));
        };

        ResourceManage *page = open(mode);
        clickEntry(toDisk ? localList(page) : udiskList(page), name);
        // Cleared after opening, so the refresh syncs are not counted with the copy's commands.
        m_runner->clear();
        click(page, button);

        QList<RecordingCommandRunner::Call> copies;
        // Only the cp calls are collected; sync and other commands are checked separately.
        for (const RecordingCommandRunner::Call &call : qAsConst(m_runner->calls)) {
            if (call.program == QLatin1String("cp"))
                copies << call;
        }
        if (expected.isEmpty()) {
            QVERIFY(copies.isEmpty());
        } else {
            QStringList arguments;
            for (const QString &argument : qAsConst(expected))
                arguments << (argument.startsWith(QLatin1String("udisk:")) ? udisk(argument.mid(6)) : argument);
            QCOMPARE(copies.size(), 1);
            // Each path is one argument; cp writes beside the target, which it replaces when whole.
            QCOMPARE(copies.first().arguments.size(), 2);
            QCOMPARE(copies.first().arguments.first(), arguments.first());
            // Only the folder is compared, since the page may name a temporary file beside the
            // target.
            QCOMPARE(
                QFileInfo(copies.first().arguments.last()).absolutePath(), QFileInfo(arguments.last()).absolutePath());
            // The final file exists only when cp succeeded, so a failed copy must leave nothing
            // under the target name.
            QCOMPARE(QFileInfo::exists(arguments.last()), cpExit == 0);
            QCOMPARE(copies.first().timeoutMs, -1);
            // A successful copy ends with sync, flushing the written data.
            QCOMPARE(m_runner->lines().last(), QStringList { "sync" });
        }
        if (!toDisk && !expected.isEmpty())
            QVERIFY(QFileInfo(local).isDir());
        // A copy to the disk asks the mount check about the disk folder first.
        if (toDisk)
            QCOMPARE(m_mount->asked.last(), udisk());
        QCOMPARE(MessageProbe::take(), messages);
    }

    // cp is played by a copy that either completes or stops half way (a disk pulled out or full); what the
    // operator had under the target name is only replaced by a whole copy, durably: its data is synced before it is
    // renamed into place and its folder after, or the copy fails.
    void shouldReplaceAFileOnlyWhole_data()
    {
        QTest::addColumn<bool>("toDisk");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("cutOff");
        QTest::addColumn<bool>("folderNotSynced");
        QTest::addColumn<QByteArray>("target"); // the target's content afterwards; empty: no such file
        QTest::addColumn<QStringList>("messages");
        const QStringList failed { "Copy failed!" };
        for (const bool toDisk : { true, false }) {
            const char *side = toDisk ? "to the disk" : "to local";
            QTest::addRow("%s, new", side)
                << toDisk << false << false << false << QByteArray("source label") << QStringList();
            QTest::addRow("%s, replaced", side)
                << toDisk << true << false << false << QByteArray("source label") << QStringList();
            // A copy cut off over an existing target leaves the old content untouched.
            QTest::addRow("%s, replaced, cut off", side)
                << toDisk << true << true << false << QByteArray("old label") << failed;
            // A cut-off copy to a new name leaves no file at all.
            QTest::addRow("%s, new, cut off", side) << toDisk << false << true << false << QByteArray() << failed;
            // Data written whole but the folder sync failing: the file is in place, yet the copy
            // is reported failed.
            QTest::addRow("%s, replaced, folder not synced", side)
                << toDisk << true << false << true << QByteArray("source label") << failed;
        }
    }
    void shouldReplaceAFileOnlyWhole()
    {
        QFETCH(bool, toDisk);
        QFETCH(bool, targetExists);
        QFETCH(bool, cutOff);
        QFETCH(bool, folderNotSynced);
        QFETCH(QByteArray, target);
        QFETCH(QStringList, messages);
        const QString name = QStringLiteral("a b.spr");
        // The source lies on the side being copied from, and the target under the same name on the
        // other side.
        const QString source = toDisk ? QStringLiteral("Spray/") + name : udisk(name);
        const QString targetPath = toDisk ? udisk(name) : QStringLiteral("Spray/") + name;
        QDir().mkpath(udisk());
        QDir().mkpath(QStringLiteral("Spray"));
        auto write = [](const QString &path, const QByteArray &content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write(source, "source label");
        if (targetExists)
            write(targetPath, "old label");
        // Captured by reference; the hook runs only during the click below, while these locals
        // still live.
        m_runner->onRun = [&](const RecordingCommandRunner::Call &call) {
            if (call.program != QLatin1String("cp"))
                return;
            QFile in(call.arguments.value(0));
            QFile out(call.arguments.value(1));
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
                return;
            const QByteArray all = in.readAll();
            // A cut-off copy writes the first half: "source label" has 12 bytes, so only "source"
            // is written.
            out.write(cutOff ? all.left(all.size() / 2) : all);
        };
        // A cut-off cp also exits with 1, as cp does when its write fails.
        if (cutOff)
            m_runner->setExitCode(QStringLiteral("cp"), 1);

        ResourceManage *page = open(LabelFiles);
        clickEntry(toDisk ? localList(page) : udiskList(page), name);
        // Records the sync events of the click below; the folder syncs fail only in the rows that
        // ask for it.
        SyncRecorder syncs;
        if (folderNotSynced)
            syncs.failFolderSyncs();
        click(page, toDisk ? QStringLiteral("cpToUToolButton") : QStringLiteral("cpToLocalToolButton"));

        QFile result(targetPath);
        // A missing target reads as an empty array, matching the empty expected content.
        QCOMPARE(result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray(), target);
        // Nothing half-copied is left beside it, hidden or not.
        const QString folder = toDisk ? udisk() : QStringLiteral("Spray/");
        // Hidden files are included, so a leftover partial copy with a leading dot is caught.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(name);
        QCOMPARE(left, QStringList());
        QCOMPARE(MessageProbe::take(), messages);
        if (messages.isEmpty()) {
            // Canonical path, so the recorded event paths compare equal even where the folder is
            // reached through a link.
            const QString resolved = QDir(folder).canonicalPath() + QLatin1Char('/');
            const QStringList events = syncs.events();
            // The partial copy is ".copying.part" in the target folder; its data sync must come
            // before it is placed under the target name.
            const int dataSynced = events.indexOf(QStringLiteral("synced file ") + resolved + ".copying.part");
            QVERIFY2(dataSynced >= 0 && dataSynced < events.indexOf(QStringLiteral("placed ") + resolved + name),
                qPrintable(events.join(QLatin1Char('\n'))));
            // The folder must be synced exactly once after the file is in place.
            QVERIFY2(syncs.folderSyncedOnceInPlace(targetPath), qPrintable(events.join(QLatin1Char('\n'))));
        }
    }

    // cp copies into a folder that stands where its target should be: a disk holding a folder under the hidden
    // name of the partial copy must not turn the copied file into a folder.
    void shouldNotCopyIntoAFolderUnderThePartialName()
    {
        const QString name = QStringLiteral("a b.spr");
        QDir().mkpath(QStringLiteral("Spray"));
        QFile source(QStringLiteral("Spray/") + name);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("source label");
        source.close();
        // A folder under the partial copy's name sits on the disk before the copy starts.
        QVERIFY(QDir().mkpath(udisk(QStringLiteral(".copying.part"))));
        // Plays cp's rule for a directory target: the source is written inside it under its own
        // name.
        m_runner->onRun = [](const RecordingCommandRunner::Call &call) {
            if (call.program == QLatin1String("cp") && QFileInfo(call.arguments.value(1)).isDir())
                QFile::copy(call.arguments.value(0),
                    call.arguments.value(1) + QLatin1Char('/') + QFileInfo(call.arguments.value(0)).fileName());
        };

        ResourceManage *page = open(LabelFiles);
        clickEntry(localList(page), name);
        click(page, QStringLiteral("cpToUToolButton"));

        // The target name must not become a folder; the page reports the copy failed instead.
        QVERIFY(!QFileInfo(udisk(name)).isDir());
        QCOMPARE(MessageProbe::take(), QStringList { "Copy failed!" });
    }

    void shouldDeleteTheSelectedFileAfterAsking_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("answer"); // a QMessageBox::StandardButton
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("removed"); // rm's argument; "udisk:" stands for the disk folder
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rmExit");
        // The last clicked list decides which file is deleted; a space in the name checks the
        // question and the rm argument.
        QTest::newRow("disk, yes") << QStringList { "local:a b.txt", "disk:u v.txt" } << int(QMessageBox::Yes)
                                   << QStringList { "Would you want to delete u v.txt ?" }
                                   << QStringList { "udisk:u v.txt" } << QStringList() << 0;
        QTest::newRow("local, yes") << QStringList { "disk:u v.txt", "local:a b.txt" } << int(QMessageBox::Yes)
                                    << QStringList { "Would you want to delete a b.txt ?" }
                                    << QStringList { "Spray/a b.txt" } << QStringList() << 0;
        QTest::newRow("local, no") << QStringList { "local:a b.txt" } << int(QMessageBox::No)
                                   << QStringList { "Would you want to delete a b.txt ?" } << QStringList()
                                   << QStringList() << 0;
        // The device's log is refused with a message and no question; no rm runs.
        QTest::newRow("the log") << QStringList { "local:log.txt" } << int(QMessageBox::Yes) << QStringList()
                                 << QStringList() << QStringList { "The log file can only be copied to the U Disk!" }
                                 << 0;
        // A log on the disk is deleted like any other disk file.
        QTest::newRow("the disk's log") << QStringList { "disk:log.txt" } << int(QMessageBox::Yes)
                                        << QStringList { "Would you want to delete log.txt ?" }
                                        << QStringList { "udisk:log.txt" } << QStringList() << 0;
        // rm exiting with 1 is reported as a failed delete after the question.
        QTest::newRow("read-only disk") << QStringList { "disk:u v.txt" } << int(QMessageBox::Yes)
                                        << QStringList { "Would you want to delete u v.txt ?" }
                                        << QStringList { "udisk:u v.txt" } << QStringList { "Delete failed!" } << 1;
    }
    void shouldDeleteTheSelectedFileAfterAsking()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, answer);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, messages);
        QFETCH(int, rmExit);
        // Set before the page opens, so every rm run in this row exits with this code.
        m_runner->setExitCode(QStringLiteral("rm"), rmExit);
        m_env->writeFile(QStringLiteral("Spray/a b.txt"), "x");
        m_env->writeFile(QStringLiteral("Spray/log.txt"), "x");
        writeUdiskFile(QStringLiteral("u v.txt"));
        writeUdiskFile(QStringLiteral("log.txt"));

        ResourceManage *page = open(DataFiles);
        for (const QString &step : clicks) {
            const QString name = step.section(QLatin1Char(':'), 1);
            clickEntry(step.startsWith(QLatin1String("local")) ? localList(page) : udiskList(page), name);
        }
        // Cleared so only the delete's commands are compared.
        m_runner->clear();
        QStringList titles;
        // Answers every message box shown while the click runs with the row's answer, returning
        // the texts asked and filling in their titles.
        const QStringList asked = ModalAnswer::everyMessageBox(
            QMessageBox::StandardButton(answer), [&] { click(page, QStringLiteral("deleteToolButton")); }, &titles);

        QCOMPARE(asked, questions);
        // Each question box is titled "Tip".
        for (const QString &title : qAsConst(titles))
            QCOMPARE(title, QStringLiteral("Tip"));
        QCOMPARE(rmArguments(*m_runner), withDiskFolder(removed));
        QCOMPARE(MessageProbe::take(), messages);
    }

    void shouldDeleteADeviceLabelWithItsOwnFiles_data()
    {
        QTest::addColumn<QString>("clicked"); // "local:<name>" or "disk:<name>"
        QTest::addColumn<QStringList>("gone"); // of the device's files
        QTest::addColumn<QStringList>("removed"); // rm's arguments; "udisk:" stands for the disk folder
        QTest::addColumn<bool>("counterStuck"); // a folder holding a file stands under a.spr's counter file name
        const QString counters = QStringLiteral("counterFiles/");
        // A device label goes with its counter file and its print parameters.
        QTest::newRow("device label") << "local:a.spr"
                                      << QStringList { "Spray/a.spr", counters + "a.spr", "PrintParaForFile/a.ini" }
                                      << QStringList() << false;
        // x.SPR, differing only in case, still exists, so x.ini must stay while x.spr and its
        // counter file go.
        QTest::newRow("device label whose print parameters another one shares")
            << "local:x.spr" << QStringList { "Spray/x.spr", counters + "x.spr" } << QStringList() << false;
        // A disk label is removed by rm alone, and no device file is touched.
        QTest::newRow("disk label") << "disk:a.spr" << QStringList() << QStringList { "udisk:a.spr" } << false;
        // Here the counter path is a folder holding a file; the label and its print parameters
        // still go, the counter stays, and the delete reports failure.
        QTest::newRow("device label whose counter file cannot be removed")
            << "local:a.spr" << QStringList { "Spray/a.spr", "PrintParaForFile/a.ini" } << QStringList() << true;
    }
    // A label deleted here goes as from the label list: a new label of its name must not come up with its counters
    // or its print parameters. The disk holds only the label.
    void shouldDeleteADeviceLabelWithItsOwnFiles()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, removed);
        QFETCH(bool, counterStuck);
        // Every device file the test watches; the counter files are appended below.
        QStringList files { "Spray/a.spr", "Spray/x.spr", "Spray/x.SPR", "PrintParaForFile/a.ini",
            "PrintParaForFile/x.ini" };
        for (const QString &file : qAsConst(files))
            m_env->writeFile(file, "x");
        // Each label, including the case variant x.SPR, gets a counter file in
        // DevicePaths::counterFilesDir().
        for (const char *name : { "a.spr", "x.spr", "x.SPR" }) {
            const QString path = DevicePaths::counterFilesDir() + QLatin1String(name);
            const bool stuck = counterStuck && qstrcmp(name, "a.spr") == 0;
            // mkpath runs only in the stuck case, because of the short-circuit; otherwise the
            // check passes at once.
            QVERIFY(!stuck || QDir().mkpath(path));
            // In the stuck case a file is put inside the folder, so the folder is not empty.
            QFile counter(stuck ? path + QStringLiteral("/x") : path);
            QVERIFY(counter.open(QIODevice::WriteOnly));
            // Recorded relative to the device root, the form the gone lists use.
            files << QStringLiteral("counterFiles/") + QLatin1String(name);
        }
        // A disk label of the same name as a device label, so a disk delete must leave the
        // device's a.spr alone.
        writeUdiskFile(QStringLiteral("a.spr"));

        m_runner->letRmRemove();
        ResourceManage *page = open(LabelFiles);
        QVERIFY(page);
        const QString name = clicked.section(QLatin1Char(':'), 1);
        clickEntry(clicked.startsWith(QLatin1String("local")) ? localList(page) : udiskList(page), name);
        m_runner->clear();
        // Yes is the answer for the next message box, the delete question.
        ModalAnswer::nextMessageBox(QMessageBox::Yes);
        click(page, QStringLiteral("deleteToolButton"));

        for (const QString &file : qAsConst(files)) {
            // Counter files resolve against the device root, the others through the environment's
            // filePath.
            const QString path = file.startsWith(QLatin1String("counterFiles/"))
                ? QDir(m_env->deviceRoot()).filePath(file)
                : m_env->filePath(file);
            // Each watched file exists exactly when the row does not list it as gone.
            QVERIFY2(QFileInfo::exists(path) != gone.contains(file), qPrintable(file));
        }
        QCOMPARE(rmArguments(*m_runner), withDiskFolder(removed));
        // Three local labels were listed (a.spr, x.spr, x.SPR); a local delete leaves two, a disk
        // delete all three.
        QCOMPARE(names(localList(page)).size(), 3 - (clicked.startsWith(QLatin1String("local")) ? 1 : 0));
        QCOMPARE(MessageProbe::take(), counterStuck ? QStringList { "Delete failed!" } : QStringList());
    }

    void shouldEjectTheDisk_data()
    {
        QTest::addColumn<int>("umountExit");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("folderStays");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QStringList>("messages");
        // An unmounted empty disk folder is gone afterwards, and the button says "No U Disk".
        QTest::newRow("unmounted, empty") << 0 << false << false << "No U Disk" << QStringList();
        // Files left after unmounting keep the folder and its files, and the button still offers
        // removal.
        QTest::newRow("unmounted, files left") << 0 << true << true << "Remove U Disk" << QStringList();
        // umount exiting with 1 is reported, and the folder stays.
        QTest::newRow("busy") << 1 << false << true << "Remove U Disk"
                              << QStringList { "The U Disk could not be removed!" };
    }
    void shouldEjectTheDisk()
    {
        QFETCH(int, umountExit);
        QFETCH(bool, filled);
        QFETCH(bool, folderStays);
        QFETCH(QString, buttonText);
        QFETCH(QStringList, messages);
        // Created even in the empty row, so the folder exists before the eject.
        QDir().mkpath(udisk());
        if (filled)
            writeUdiskFile(QStringLiteral("keep.spr"));
        m_runner->setExitCode(QStringLiteral("umount"), umountExit);

        ResourceManage *page = open(LabelFiles);
        m_runner->clear();
        click(page, QStringLiteral("removeUdiskBtn"));

        // The first command is umount with the disk folder as its one argument.
        QCOMPARE(m_runner->lines().first(), (QStringList { "umount", udisk() }));
        QCOMPARE(QFileInfo::exists(udisk()), folderStays);
        if (filled)
            QVERIFY(QFileInfo::exists(udisk(QStringLiteral("keep.spr"))));
        QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("removeUdiskBtn"))->text(), buttonText);
        QCOMPARE(MessageProbe::take(), messages);
    }

    void shouldPreviewTextFiles_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The preview shows two lines and then "..." in place of the rest: "third,3" is dropped.
        const QString lines = QStringLiteral("first,1\nsecond,2\n...");
        QTest::newRow("local text") << false << "d.txt" << lines;
        QTest::newRow("disk text") << true << "d.txt" << lines;
        // Only the final suffix counts: a name ending .txt.xlsx is not previewed as text, so the
        // label stays empty.
        QTest::newRow("local spreadsheet named .txt.xlsx") << false << "a.txt.xlsx" << QString();
        QTest::newRow("disk spreadsheet named .txt.xlsx") << true << "a.txt.xlsx" << QString();
    }
    void shouldPreviewTextFiles()
    {
        QFETCH(bool, onDisk);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QByteArray content("first,1\nsecond,2\nthird,3\n");
        if (onDisk)
            writeUdiskFile(name, content);
        else
            m_env->writeFile(QStringLiteral("Spray/") + name, content);

        ResourceManage *page = open(DataFiles);
        clickEntry(onDisk ? udiskList(page) : localList(page), name);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("pictureShowLabel"))->text(), expected);
    }

    // A data file's lines are shown as written: a line that looks like markup is neither styled nor made to load
    // the file a picture tag names (a device that never ends, or a pipe, would hold the screen).
    void shouldPreviewTextAsWritten_data()
    {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("styling") << QByteArray("<b>Lot</b>,Date");
        QTest::newRow("a picture naming a pipe") << QByteArray("<img src=\"PIPE\">");
    }
    void shouldPreviewTextAsWritten()
    {
        QFETCH(QByteArray, firstLine);
        const QString pipe = udisk(QStringLiteral("pipe"));
        QDir().mkpath(udisk());
        // A named pipe in the disk folder, read-write for the owner only.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The picture tag now names the pipe's path, in the file system's byte form.
        firstLine.replace("PIPE", QFile::encodeName(pipe));
        // Three lines, so the preview must show two and then "...".
        writeUdiskFile(QStringLiteral("d.txt"), firstLine + "\nx,1\nthird\n");

        ResourceManage *page = open(DataFiles);
        // Releases every reader, so an open of the pipe cannot hang the test but is still
        // recorded.
        PipeWatch watch(pipe, true);
        clickEntry(udiskList(page), QStringLiteral("d.txt"));
        auto *label = page->findChild<QLabel *>(QStringLiteral("pictureShowLabel"));
        // Rendering the label is when a rich-text label would load a picture its tag names.
        label->grab();
        // What the label shows, as read out to the operator.
        const QString shown = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        label->clear();
        // No reader may have opened the pipe at any time during the preview.
        QVERIFY(!watch.stop());
        // The first line appears as written, followed by "x,1" and then "..." in place of "third".
        QCOMPARE(shown, QString::fromUtf8(firstLine) + QStringLiteral("\nx,1\n..."));
    }

    // The list was made from one disk, and another is in now, with a named pipe under a listed name: its preview and
    // its copy do not wait for a writer (the screen would hang until one came).
    void shouldNotWaitOnAPipeUnderAListedName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copy");
        // A text preview must not open the pipe and wait.
        QTest::newRow("text preview") << int(DataFiles) << "d.txt" << false;
        QTest::newRow("picture preview") << int(ImageFiles) << "p.png" << false;
        // A copy to the device must fail without running cp on the pipe.
        QTest::newRow("copy to the device") << int(LabelFiles) << "u.spr" << true;
    }
    void shouldNotWaitOnAPipeUnderAListedName()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(bool, copy);
        // A regular file first, so the page lists the name.
        writeUdiskFile(name);
        ResourceManage *page = open(mode);
        // After listing, the file is replaced by a named pipe of the same name.
        QVERIFY(QFile::remove(udisk(name)));
        QCOMPARE(::mkfifo(QFile::encodeName(udisk(name)).constData(), 0600), 0);
        // Cleared so only the commands of the click and the copy are checked.
        m_runner->clear();

        // Releases one reader, so a page that opens the pipe cannot hang the test for more than
        // the watch's 60 seconds.
        PipeWatch watch(udisk(name));
        clickEntry(udiskList(page), name);
        if (copy)
            click(page, QStringLiteral("cpToLocalToolButton"));
        // No reader opened the pipe while the watch ran.
        QVERIFY(!watch.stop());
        const QStringList programs = [this] {
            QStringList result;
            for (const RecordingCommandRunner::Call &call : qAsConst(m_runner->calls))
                result << call.program;
            return result;
        }();
        // cp never starts on the pipe.
        QVERIFY(!programs.contains(QStringLiteral("cp")));
        QCOMPARE(MessageProbe::take(), copy ? QStringList { "Copy failed!" } : QStringList());
    }

    void shouldPreviewImagesAtMostHundredHigh_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        // The height is capped at 100 with the aspect kept: 400 x 200 is shown 200 x 100.
        QTest::newRow("local, tall") << false << QSize(400, 200) << QSize(200, 100);
        QTest::newRow("disk, tall") << true << QSize(400, 200) << QSize(200, 100);
        // Pictures under 100 pixels high are shown at their own size.
        QTest::newRow("local, low") << false << QSize(80, 50) << QSize(80, 50);
        // What an image item would refuse is not decoded for its preview either.
        QTest::newRow("disk, too wide") << true << QSize(8193, 2) << QSize(0, 0);
        QTest::newRow("disk, widest") << true << QSize(8192, 2) << QSize(8192, 2);
        // A line far thinner than it is high still shows, one pixel wide.
        QTest::newRow("local, hairline") << false << QSize(1, 8192) << QSize(1, 100);
        // 50 x 6000 scales to 50 x 100 / 6000, under one pixel wide, so it shows 1 x 100.
        QTest::newRow("disk, thin strip") << true << QSize(50, 6000) << QSize(1, 100);
    }
    void shouldPreviewImagesAtMostHundredHigh()
    {
        QFETCH(bool, onDisk);
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        // A black picture of the row's size; save picks PNG from the suffix.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QDir().mkpath(udisk());
        // Saved either on the disk or in the local Image folder under the same name.
        QVERIFY(picture.save(onDisk ? udisk(QStringLiteral("p.png")) : QStringLiteral("Image/p.png")));

        ResourceManage *page = open(ImageFiles);
        clickEntry(onDisk ? udiskList(page) : localList(page), QStringLiteral("p.png"));
        // The label's pixmap size is what was shown, 0 x 0 when nothing was.
        QCOMPARE(
            page->findChild<QLabel *>(QStringLiteral("pictureShowLabel"))->pixmap(Qt::ReturnByValue).size(), shown);
    }

    // Qt names the first picture of a GIF and the directory entry of an icon, but decodes a GIF at its screen size
    // and an icon at the size of the PNG it holds: a picture of a few bytes named .png could take a gigabyte
    // (16000 x 16000) before its size was known.
    void shouldMeasureAPictureAtTheSizeItDecodesTo_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("shown");
        // The GIF's declared screen size, not its 1 x 1 picture, is what must be measured and
        // shown.
        QTest::newRow("GIF screen") << gifOfScreen(QSize(80, 50)) << QSize(80, 50);
        // A 9000-pixel screen is over the 8192 width limit, so nothing is shown.
        QTest::newRow("GIF screen too wide") << gifOfScreen(QSize(9000, 1)) << QSize(0, 0);
        QTest::newRow("icon") << iconHolding(QSize(80, 50)) << QSize(80, 50);
        // An icon whose PNG is 9000 wide is refused, whatever size its directory names.
        QTest::newRow("icon holding a picture too wide") << iconHolding(QSize(9000, 1)) << QSize(0, 0);
    }
    void shouldMeasureAPictureAtTheSizeItDecodesTo()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, shown);
        // Saved under a .png name whatever its real format, so the page must measure by content.
        writeUdiskFile(QStringLiteral("p.png"), content);

        ResourceManage *page = open(ImageFiles);
        clickEntry(udiskList(page), QStringLiteral("p.png"));
        QCOMPARE(
            page->findChild<QLabel *>(QStringLiteral("pictureShowLabel"))->pixmap(Qt::ReturnByValue).size(), shown);
    }
};

// Creates the application object the widgets need and runs each private slot as a test, with its
// data rows.
QTEST_MAIN(TestResourceManage)
#include "tst_resourcemanage.moc"
