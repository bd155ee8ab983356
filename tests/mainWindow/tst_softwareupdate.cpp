#include "aboutwidget.h"
#include "accesslevel.h"
#include "devicepaths.h"
#include "filesizelimit.h"
#include "messageprobe.h"
#include "modalanswer.h"
#include "mylog.h"
#include "recordingcommandrunner.h"
#include "slotconnectionguard.h"
#include "startup.h"
#include "targzwriter.h"
#include "testenvironment.h"
#include "updatecrypto.h"
#include "updatekeypair.h"
#include "updatestage.h"
#include "updateverifier.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString SignatureRefused = QStringLiteral("Update refused: the update files carry no valid signature.");
const QString NoUpdate = QStringLiteral("U Disk Error:can not find U disk or update file.");
const QString Success = QStringLiteral("Update success! Machine will reboot.");
const QString NoPermission = QStringLiteral("Sorry,you don't have the permission to access this interface.");

QString refused(const char *file)
{
    return QStringLiteral("Update refused: %1 failed the check.").arg(QLatin1String(file));
}

QString failed(const char *file)
{
    return QStringLiteral("Update failed: %1 could not be installed.").arg(QLatin1String(file));
}

QString partWay(const char *file)
{
    return QStringLiteral("Update stopped part way: %1 could not be installed.").arg(QLatin1String(file));
}

QString device(const QString &absolutePath)
{
    return DevicePaths::map(absolutePath);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The content every plain update file gets in these tests.
QByteArray contentOf(const QString &name)
{
    return "content of " + name.toUtf8();
}

// Archive entries in a compact form: "f:name" file, "e:name" executable file, "z:name" file of 64 KiB zeros (that
// compress to little), "d:name" folder, "l:name>target" symbolic link, "h:name>target" hard link, "s:name" sparse file
// whose map reaches past its size, "n:name" sparse file of a negative size, "m:name" sparse file whose map of 2.5
// million regions takes more memory than the judgement has; "%xx" in a name or target is that raw byte.
void writeArchive(const QString &path, const QStringList &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    TarGzWriter tar(path);
    QVERIFY(tar.isOpen());
    for (const QString &entry : entries) {
        const char kind = entry.at(0).toLatin1();
        const QByteArray described = QByteArray::fromPercentEncoding(entry.mid(2).toUtf8());
        const int arrow = described.indexOf('>');
        const QByteArray name = arrow < 0 ? described : described.left(arrow);
        const QByteArray target = described.mid(arrow + 1);
        switch (kind) {
        case 'f':
            tar.addFile(name, "data of " + name);
            break;
        case 'e':
            tar.addFile(name, "data of " + name, 0755);
            break;
        case 'z':
            tar.addFile(name, QByteArray(64 * 1024, '\0'));
            break;
        case 'd':
            tar.addDirectory(name);
            break;
        case 'l':
            tar.addSymlink(name, target);
            break;
        case 'h':
            tar.addHardLink(name, target);
            break;
        case 's':
            tar.addSparseFile(name, 16, { { 0, "data" }, { 4096, "past the end" } });
            break;
        case 'n':
            tar.addSparseFile(name, -1, {});
            break;
        case 'm':
            tar.addSparseFile(name, 0, QVector<TarGzWriter::Region>(2500000, { 0, QByteArray() }));
            break;
        default:
            QFAIL("unknown entry kind");
        }
    }
    QVERIFY(tar.close());
}

// Every file, folder and link below the given folders, with its content.
QMap<QString, QByteArray> snapshot(const QStringList &folders)
{
    QMap<QString, QByteArray> tree;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            tree.insert(path,
                info.isSymLink()   ? "link " + info.symLinkTarget().toUtf8()
                    : info.isDir() ? QByteArray("folder")
                                   : QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
        }
    }
    return tree;
}

#ifdef Q_OS_UNIX
// The modification time of every folder below the given folders (and of each of them).
QMap<QString, qint64> folderTimes(const QStringList &folders)
{
    QMap<QString, qint64> times;
    const auto note = [&times](const QString &path) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            times.insert(path, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    };
    for (const QString &folder : folders) {
        note(folder);
        QDirIterator it(
            folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            note(it.next());
    }
    return times;
}
#endif

const QString PluginFolder = QStringLiteral("/usr/local/QtEmbedded-5.6.0-arm/plugins/platforminputcontexts/");

using Archives = QMap<QString, QStringList>; // archive name -> entries (writeArchive)
using Entries = QMap<QString, QByteArray>; // device path -> entryAt()

// Puts entries onto the device: "f:/path" file (holding "old /path"), "d:/path" folder, "l:/path>target" symbolic
// link, "x:/path" nothing; a link or nothing takes the place of a folder there.
void makeOnDevice(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString name = entry.mid(2).section(QLatin1Char('>'), 0, 0);
        const QFileInfo info(device(name));
        if (entry.startsWith(QLatin1String("f:"))) {
            writeFile(device(name), "old " + name.toUtf8());
            continue;
        }
        if (entry.startsWith(QLatin1String("d:"))) {
            QVERIFY(QDir().mkpath(device(name)));
            continue;
        }
        if (info.isDir() && !info.isSymLink())
            QVERIFY(QDir(device(name)).removeRecursively());
        if (entry.startsWith(QLatin1String("l:"))) {
            QVERIFY(QDir().mkpath(info.absolutePath()));
            QVERIFY(QFile::link(entry.section(QLatin1Char('>'), 1), device(name)));
        }
    }
}

// A relative name of length bytes, in parts the system takes (at most 255 bytes each).
QString nameOfLength(int length)
{
    QString name;
    for (; length > 255; length -= 201)
        name += QString(200, QLatin1Char('n')) + QLatin1Char('/');
    return name + QString(length, QLatin1Char('n'));
}

// What stands at path: "file " and its content, "link " and its target beside it, "folder" or "nothing".
QByteArray entryAt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link " + QDir(info.absolutePath()).relativeFilePath(info.symLinkTarget()).toUtf8();
    if (info.isDir())
        return "folder";
    return info.exists() ? "file " + readFile(path) : QByteArray("nothing");
}

// The private folders the update stages its copies in, unpacks the package and the keyboard plug-ins in (there are
// none once it has ended).
QStringList stagingFolders()
{
    QStringList folders;
    for (const QString &parent : { QStringLiteral("/opt"), QStringLiteral("/tmp"), PluginFolder }) {
        for (const QString &name :
            QDir(device(parent)).entryList({ QStringLiteral(".update-*") }, QDir::AllEntries | QDir::Hidden))
            folders << parent + QLatin1Char('/') + name;
    }
    return folders;
}

// The commands run, with a file staged in the private folder of "/opt" written "<staged>/" + its name and any
// other private folder "<private>".
QList<QStringList> commandLines(const RecordingCommandRunner &runner)
{
    const QRegularExpression staged(
        QStringLiteral("^") + QRegularExpression::escape(device("/opt/")) + QStringLiteral("\\.update-[^/]+/"));
    const QRegularExpression otherPrivate(QStringLiteral("\\.update-[^/]+"));
    QList<QStringList> lines = runner.lines();
    for (QStringList &line : lines) {
        line.replaceInStrings(staged, QStringLiteral("<staged>/"));
        line.replaceInStrings(otherPrivate, QStringLiteral("<private>"));
    }
    return lines;
}

#ifdef Q_OS_UNIX
// The permission bits of path.
int modeOf(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
#endif

bool rebootScreenShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        for (QLabel *label : w->findChildren<QLabel *>()) {
            if (label->text() == QLatin1String("System is rebooting..."))
                return true;
        }
    }
    return false;
}

#ifdef Q_OS_UNIX
// Lets go at once whoever opens the FIFO at path to read it, and notes that it happened, until destroyed.
class FifoWatch
{
public:
    explicit FifoWatch(const QByteArray &path)
        : m_writer([this, path] {
            while (!m_done) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::yield();
            }
        })
    {
    }
    ~FifoWatch() { stop(); }
    // Whether anything opened the FIFO; the watch ends here.
    bool opened()
    {
        stop();
        return m_opened;
    }

private:
    void stop()
    {
        m_done = true;
        if (m_writer.joinable())
            m_writer.join();
    }

    std::atomic<bool> m_done { false };
    std::atomic<bool> m_opened { false };
    std::thread m_writer;
};
#endif

} // namespace

class TestSoftwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void shouldShowTheVersion();
    void shouldHashAndVerifyWithLibcrypto();

    void shouldInstallASignedSetInOrderAndReboot();
    void shouldUnpackTheArchivesIntoTheDeviceFolder();
    void shouldChangeNothingWhenAStepWouldBeRefused_data();
    void shouldChangeNothingWhenAStepWouldBeRefused();
    void shouldReplaceInstalledFilesAndLinks_data();
    void shouldReplaceInstalledFilesAndLinks();
    void shouldRefuseAnUnverifiedSetAndChangeNothing_data();
    void shouldRefuseAnUnverifiedSetAndChangeNothing();
    void shouldNotOpenAManifestThatIsNoPlainFile_data();
    void shouldNotOpenAManifestThatIsNoPlainFile();
    void shouldInstallOnlyTheBytesItChecked();
    void shouldNotMakeNewFilesWritableForOthers_data();
    void shouldNotMakeNewFilesWritableForOthers();
    void shouldNotInstallAStagedCopyThatChanged();
    void shouldStageOnlyPlainFiles_data();
    void shouldStageOnlyPlainFiles();
    void shouldStopAtTheFirstFailedStep_data();
    void shouldStopAtTheFirstFailedStep();
    void shouldChangeNothingWhenTheDiskFillsWhileStaging_data();
    void shouldChangeNothingWhenTheDiskFillsWhileStaging();
    void shouldKeepTheLibrariesWhenTheirUnpackFails_data();
    void shouldKeepTheLibrariesWhenTheirUnpackFails();
    void shouldAskOnlyPermittedUsersBeforeAnything_data();
    void shouldAskOnlyPermittedUsersBeforeAnything();
    void shouldReportADiskWithoutStartingFiles_data();
    void shouldReportADiskWithoutStartingFiles();
    void shouldPreferStartingFilesToThePackage();
    void shouldRunOnlyTheProgramThePackageDelivered_data();
    void shouldRunOnlyTheProgramThePackageDelivered();
    void shouldKeepTheKeyboardPluginsUntilTheirArchiveUnpacked_data();
    void shouldKeepTheKeyboardPluginsUntilTheirArchiveUnpacked();

private:
    // Writes the plain update files and archives to the disk.
    void putOnDisk(const QStringList &names, const QStringList &archiveEntries = QStringList());
    // Lists the disk's files in a signed manifest (all of them when names is empty).
    void signDisk(QStringList names = QStringList());
    // Presses Update as a level-2 user and answers the question; returns whether one was asked.
    // sizeLimit: while the update runs, no file grows past this many bytes (a full disk); -1: no limit.
    bool pressUpdate(QMessageBox::StandardButton answer = QMessageBox::Yes, int sizeLimit = -1);
    QStringList everything() const { return { m_env->path(), m_env->deviceRoot() }; }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingCommandRunner> m_runner;
    std::unique_ptr<AboutWidget> m_page;
    UpdateKeyPair m_keys;
};

void TestSoftwareUpdate::initTestCase()
{
    initApplicationResources();
    installSlotConnectionGuard();
    QVERIFY(!m_keys.publicKeyPem().isEmpty());
    UpdateVerifier::setPublicKey(m_keys.publicKeyPem());
}

void TestSoftwareUpdate::cleanupTestCase()
{
    UpdateVerifier::setPublicKey(QByteArray());
}

void TestSoftwareUpdate::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runner = std::make_unique<RecordingCommandRunner>();
    currentUserLevel = 2;
    usbLevel = 0;
    needLog = false;
    MyLog::logActive = false;
    for (const char *folder : { "/udisk", "/opt", "/media", "/mnt", "/etc", "/usr/local/tslib/etc",
             "/.config/QVSettings", "/usr/local/QtEmbedded-5.6.0-arm/plugins/platforminputcontexts", "/tmp" })
        QDir().mkpath(device(QLatin1String(folder)));
    m_page = std::make_unique<AboutWidget>();
}

void TestSoftwareUpdate::cleanup()
{
    m_page.reset();
    MessageProbe::closeAll();
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    currentUserLevel = 0;
    usbLevel = 0;
    m_runner.reset();
    m_env.reset();
}

void TestSoftwareUpdate::putOnDisk(const QStringList &names, const QStringList &archiveEntries)
{
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(".tar.gz")))
            writeArchive(DevicePaths::udiskDir() + name,
                archiveEntries.isEmpty() ? QStringList { "d:sub", "f:sub/" + name } : archiveEntries);
        else
            writeFile(DevicePaths::udiskDir() + name, contentOf(name));
    }
}

void TestSoftwareUpdate::signDisk(QStringList names)
{
    const QDir disk(DevicePaths::udiskDir());
    if (names.isEmpty())
        names = disk.entryList(QDir::Files, QDir::Name);
    QByteArray manifest;
    for (const QString &name : qAsConst(names))
        manifest += UpdateCrypto::sha256OfFile(disk.filePath(name)) + "  " + name.toUtf8() + '\n';
    writeFile(disk.filePath(UpdateVerifier::manifestName), manifest);
    writeFile(disk.filePath(UpdateVerifier::signatureName), m_keys.sign(manifest));
}

bool TestSoftwareUpdate::pressUpdate(QMessageBox::StandardButton answer, int sizeLimit)
{
    std::unique_ptr<FileSizeLimit> limit;
    if (sizeLimit >= 0)
        limit = std::make_unique<FileSizeLimit>(rlim_t(sizeLimit));
    bool asked = false;
    ModalAnswer::next(
        [&asked, answer](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            asked = box && box->windowTitle() == QLatin1String("Tip")
                && box->text() == QLatin1String("Do you want to update the software from the U disk?");
            if (box)
                box->button(answer)->click();
        },
        0);
    m_page->findChild<QToolButton *>(QStringLiteral("upgradeBtn"))->click();
    QCoreApplication::processEvents(); // drops the answer when nothing was asked
    return asked;
}

void TestSoftwareUpdate::shouldShowTheVersion()
{
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("softwareVersion"))->text(), QStringLiteral("2.3.2-XR-5.9"));
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("firmwareVersionLabel"))->text(), QString());
    QCOMPARE(
        m_page->findChild<QToolButton *>(QStringLiteral("upgradeBtn"))->text(), QStringLiteral("Update from U Disk"));
}

void TestSoftwareUpdate::shouldHashAndVerifyWithLibcrypto()
{
    const QString path = m_env->writeFile(QStringLiteral("big.bin"), QByteArray(3 * 1024 * 1024 + 17, 'x'));
    QCOMPARE(
        UpdateCrypto::sha256OfFile(path), QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
    QCOMPARE(UpdateCrypto::sha256OfFile(m_env->filePath(QStringLiteral("absent"))), QByteArray());

    // Copying while hashing: the copy holds exactly the bytes hashed; a copy that cannot be written says so.
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QBuffer copy;
    copy.open(QIODevice::WriteOnly);
    UpdateCrypto::CopyFault fault = UpdateCrypto::CopyFault::Read;
    QCOMPARE(UpdateCrypto::sha256Copy(in, &copy, &fault), UpdateCrypto::sha256OfFile(path));
    QCOMPARE(fault, UpdateCrypto::CopyFault::None);
    QCOMPARE(copy.data(), readFile(path));
    QVERIFY(in.seek(0));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QCOMPARE(UpdateCrypto::sha256Copy(in, &readOnly, &fault), QByteArray());
    QCOMPARE(fault, UpdateCrypto::CopyFault::Write);

    const QByteArray message = "abc  file\n";
    const QByteArray signature = m_keys.sign(message);
    QVERIFY(UpdateCrypto::verifyEd25519(m_keys.publicKeyPem(), message, signature));
    QVERIFY(!UpdateCrypto::verifyEd25519(m_keys.publicKeyPem(), message + "x", signature));
    QVERIFY(!UpdateCrypto::verifyEd25519(UpdateKeyPair().publicKeyPem(), message, signature));
    QVERIFY(!UpdateCrypto::verifyEd25519(m_keys.publicKeyPem(), message, signature.left(63)));
    QVERIFY(!UpdateCrypto::verifyEd25519(QByteArray(), message, signature));
}

void TestSoftwareUpdate::shouldInstallASignedSetInOrderAndReboot()
{
    const QStringList copies { "ORVALIX_padUnit_update", "zImage-myimx6a9_update", "logo_update.bmp",
        "reversion_update", "ts.conf_update", "K4NoramSetting_update.conf", "profile_update", "rc.local_update",
        "myimx6ek200-6s-512m_update.dtb" };
    const QStringList archives { "software.tar.gz", "lib.tar.gz", "keyboard.tar.gz", "dict.tar.gz" };
    putOnDisk(copies + archives);
    signDisk();
    const QString plugins = device("/usr/local/QtEmbedded-5.6.0-arm/plugins/platforminputcontexts/");
    writeFile(device("/opt/ORVALIX_padUnit"), "old program");
    writeFile(device("/etc/profile"), "old profile");
    writeFile(device("/opt/lib/libold.so"), "old library");
    writeFile(device("/opt/lib_back/libolder.so"), "older library");
    writeFile(plugins + "libkwopinput.so", "old plug-in");
    writeFile(plugins + "libother.so", "other plug-in");
    MyLog::startLog(MyLog::logPath);

    QVERIFY(pressUpdate());

    const QList<QPair<const char *, const char *>> targets { { "ORVALIX_padUnit_update", "/opt/ORVALIX_padUnit" },
        { "zImage-myimx6a9_update", "/media/zImage-myimx6a9" }, { "logo_update.bmp", "/mnt/logo.bmp" },
        { "reversion_update", "/opt/reversion" }, { "ts.conf_update", "/usr/local/tslib/etc/ts.conf" },
        { "K4NoramSetting_update.conf", "/.config/QVSettings/K4NoramSetting.conf" },
        { "profile_update", "/etc/profile" }, { "rc.local_update", "/etc/rc.local" },
        { "myimx6ek200-6s-512m_update.dtb", "/mnt/myimx6ek200-6s-512m.dtb" }, { "lib.tar.gz", "/opt/lib.tar.gz" } };
    for (const auto &target : targets)
        QCOMPARE(readFile(device(QLatin1String(target.second))),
            readFile(DevicePaths::udiskDir() + QLatin1String(target.first)));
    QVERIFY(QFileInfo(device("/Sprays")).isDir());
    QVERIFY(QFileInfo(device("/Image")).isDir());
    QVERIFY(!QFile::exists(device("/opt/software.tar.gz")));
    QVERIFY(!QFile::exists(device("/opt/lib")));
    QCOMPARE(readFile(device("/opt/lib_back/libold.so")), QByteArray("old library"));
    QVERIFY(!QFile::exists(device("/opt/lib_back/libolder.so")));
    QVERIFY(!QFile::exists(plugins + "libkwopinput.so"));
    QCOMPARE(readFile(plugins + "libother.so"), QByteArray("other plug-in"));
    // Each archive unpacked into its folder: the libraries into the working folder.
    const QList<QPair<const char *, QString>> unpacked { { "software.tar.gz", device("/opt/") },
        { "lib.tar.gz", QDir::currentPath() + '/' }, { "keyboard.tar.gz", plugins },
        { "dict.tar.gz", device("/opt/") } };
    for (const auto &archive : unpacked) {
        const QString entry = QStringLiteral("sub/") + QLatin1String(archive.first);
        QCOMPARE(readFile(archive.second + entry), "data of " + entry.toUtf8());
    }

    const QList<QStringList> expected {
        { "mount", device("/dev/mmcblk3p1"), device("/media") },
        { "mount", device("/dev/mmcblk0p1"), device("/mnt") },
        { "mount", device("/dev/mmcblk3p1"), device("/mnt") },
        { "umount", device("/mnt") },
        { "sync" },
        { "reboot" },
    };
    QCOMPARE(commandLines(*m_runner), expected);
    for (const RecordingCommandRunner::Call &call : qAsConst(m_runner->calls))
        QCOMPARE(call.timeoutMs, -1);
    QCOMPARE(stagingFolders(), QStringList());
    QCOMPARE(MessageProbe::take(), QStringList { Success });
    QVERIFY(rebootScreenShown());
    QVERIFY(!MyLog::logActive);
    QVERIFY(readFile(QStringLiteral("Spray/log.txt")).contains("*** Log Finished."));
}

// The archives are unpacked by the program itself into the device folders: software.tar.gz, then dict.tar.gz
// into the same "/opt", each file, folder and link where its archive has it. Nothing else changes but the folders
// every update makes.
void TestSoftwareUpdate::shouldUnpackTheArchivesIntoTheDeviceFolder()
{
    writeArchive(DevicePaths::udiskDir() + "software.tar.gz",
        { "d:.", "d:bin", "e:bin/printer", "f:bin/printer.conf", "d:lib", "f:lib/libink.so.1",
            "l:lib/libink.so>libink.so.1", "h:bin/printer-too>bin/printer" });
    writeArchive(DevicePaths::udiskDir() + "dict.tar.gz", { "d:dict", "f:dict/words", "l:dict/current>words" });
    signDisk();
    writeFile(device("/opt/bin/old.conf"), "kept");
    const QMap<QString, QByteArray> before = snapshot(everything());

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { Success });
    QCOMPARE(m_runner->lines(), (QList<QStringList> { { "sync" }, { "reboot" } }));
    const QString opt = device("/opt/");
    const QMap<QString, QByteArray> after = snapshot(everything());
    QMap<QString, QByteArray> changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            changed.insert(it.key().startsWith(opt) ? it.key().mid(opt.size() - 1) : it.key(), it.value());
    }
    const auto file
        = [](const QByteArray &content) { return QCryptographicHash::hash(content, QCryptographicHash::Sha256); };
    const QMap<QString, QByteArray> expected { { "/bin/printer", file("data of bin/printer") },
        { "/bin/printer-too", file("data of bin/printer") }, { "/bin/printer.conf", file("data of bin/printer.conf") },
        { "/lib", "folder" }, { "/lib/libink.so.1", file("data of lib/libink.so.1") },
        { "/lib/libink.so", "link " + (opt + "lib/libink.so.1").toUtf8() }, { "/dict", "folder" },
        { "/dict/words", file("data of dict/words") }, { "/dict/current", "link " + (opt + "dict/words").toUtf8() },
        { device("/Sprays"), "folder" }, { device("/Image"), "folder" } };
    QCOMPARE(changed, expected);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
    QVERIFY(QFileInfo(opt + "bin/printer").isExecutable());
    QVERIFY(!QFileInfo(opt + "bin/printer.conf").isExecutable());
    QCOMPARE(stagingFolders(), QStringList());
}

void TestSoftwareUpdate::shouldChangeNothingWhenAStepWouldBeRefused_data()
{
    // "<outside>": a folder outside the device root, holding "profile", "opt/" and "plugins/".
    QTest::addColumn<QStringList>("installed"); // on the device before (makeOnDevice)
    QTest::addColumn<QStringList>("files"); // the plain update files of the set
    // "<long>": a name that fits below the plug-in folder, not below the private folder in it.
    QTest::addColumn<Archives>("archives");
    QTest::addColumn<QString>("named"); // the update file or device folder the refusal names

    const QString program = QStringLiteral("ORVALIX_padUnit_update");
    QTest::newRow("software below a file of /opt")
        << QStringList { "f:/opt/share" } << QStringList { program, "logo_update.bmp" }
        << Archives { { "software.tar.gz", { "f:share/words" } } } << "software.tar.gz";
    QTest::newRow("dict below a link the software makes")
        << QStringList() << QStringList { program }
        << Archives { { "software.tar.gz", { "d:share", "l:dictlink>share" } },
               { "dict.tar.gz", { "f:dictlink/words" } } }
        << "dict.tar.gz";
    QTest::newRow("software below the program the set installs")
        << QStringList() << QStringList { program, "reversion_update" }
        << Archives { { "software.tar.gz", { "f:ORVALIX_padUnit/x" } } } << "software.tar.gz";
    QTest::newRow("libraries below the program file")
        << QStringList { "f:/opt/lib/libold.so", "f:/opt/ORVALIX_padUnit" } << QStringList()
        << Archives { { "lib.tar.gz", { "d:lib", "f:lib/libnew.so", "f:ORVALIX_padUnit/x" } } } << "lib.tar.gz";
    QTest::newRow("dict over the folder the libraries make")
        << QStringList() << QStringList { program }
        << Archives { { "lib.tar.gz", { "d:lib", "f:lib/libnew.so" } }, { "dict.tar.gz", { "f:lib" } } }
        << "dict.tar.gz";
    // The old plug-ins go only after the new ones moved in.
    QTest::newRow("keyboard folder over an old plug-in")
        << QStringList { "f:" + PluginFolder + "libkwopold.so" } << QStringList { program }
        << Archives { { "keyboard.tar.gz", { "f:libkwopinput.so", "d:libkwopold.so", "f:libkwopold.so/x" } } }
        << "keyboard.tar.gz";

    // The plain steps are judged with the archives.
    QTest::newRow("a file where /Sprays is made")
        << QStringList { "f:/Sprays" } << QStringList { program } << Archives() << "/Sprays";
    QTest::newRow("software ships a folder where the libraries' archive is copied")
        << QStringList() << QStringList { program }
        << Archives { { "software.tar.gz", { "d:lib.tar.gz", "f:lib.tar.gz/x" } },
               { "lib.tar.gz", { "d:lib", "f:lib/libnew.so" } } }
        << "lib.tar.gz";
    // Each entry as the unpack writes it: a sparse map that does not fit its file.
    QTest::newRow("software holds a sparse file whose map reaches past its end")
        << QStringList() << QStringList { program }
        << Archives { { "software.tar.gz", { "d:bin", "f:bin/first", "s:bin/sp", "f:bin/last" } } }
        << "software.tar.gz";
    QTest::newRow("software holds a file of a negative size")
        << QStringList() << QStringList { program } << Archives { { "software.tar.gz", { "f:first", "n:sp" } } }
        << "software.tar.gz";
    // libarchive would hold the map whole, region by region.
    QTest::newRow("software holds a sparse map too large to judge")
        << QStringList() << QStringList { program } << Archives { { "software.tar.gz", { "f:first", "m:sp" } } }
        << "software.tar.gz";
    QTest::newRow("kernel without its mount folder")
        << QStringList { "x:/media" } << QStringList { program, "zImage-myimx6a9_update" } << Archives()
        << "zImage-myimx6a9_update";
    // The keyboard's archive is unpacked into a private folder in the plug-in folder first.
    QTest::newRow("keyboard name too long for the private folder")
        << QStringList() << QStringList { program } << Archives { { "keyboard.tar.gz", { "f:<long>" } } }
        << "keyboard.tar.gz";
    QTest::newRow("profile a folder") << QStringList { "d:/etc/profile" } << QStringList { program, "profile_update" }
                                      << Archives() << "profile_update";
    // A hard link may lead only to a file of its own archive.
    QTest::newRow("dict hard links a file the software put there")
        << QStringList() << QStringList { program }
        << Archives { { "software.tar.gz", { "d:bin", "f:bin/printer" } },
               { "dict.tar.gz", { "h:words>bin/printer" } } }
        << "dict.tar.gz";
    // Nothing is written outside the device root.
    QTest::newRow("profile a link outside the device root")
        << QStringList { "l:/etc/profile><outside>/profile" } << QStringList { program, "profile_update" } << Archives()
        << "profile_update";
    QTest::newRow("install folder a link outside the device root")
        << QStringList { "l:/opt><outside>/opt" } << QStringList { program } << Archives() << "ORVALIX_padUnit_update";
    QTest::newRow("Sprays a link outside the device root")
        << QStringList { "l:/Sprays><outside>/opt" } << QStringList { program } << Archives() << "/Sprays";
    QTest::newRow("plug-in folder a link outside the device root")
        << QStringList { "l:" + PluginFolder.chopped(1) + "><outside>/plugins" } << QStringList { program }
        << Archives { { "keyboard.tar.gz", { "f:libkwopnew.so" } } } << "keyboard.tar.gz";
}

// Every step is judged against the files and folders as the steps before it will leave them, before the first target
// changes: a set that a later step would refuse leaves the device (and everything outside it) as it was. The
// libraries are unpacked into the working folder, "/opt" on the device.
void TestSoftwareUpdate::shouldChangeNothingWhenAStepWouldBeRefused()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, files);
    QFETCH(Archives, archives);
    QFETCH(QString, named);
    const QString outside = m_env->filePath(QStringLiteral("outside"));
    writeFile(outside + "/profile", "outside");
    QVERIFY(QDir().mkpath(outside + "/opt"));
    QVERIFY(QDir().mkpath(outside + "/plugins"));
    // The system takes no path of 4096 bytes; the private folder's path is 23 bytes longer.
    const int pluginFolder = QFile::encodeName(QFileInfo(device(PluginFolder)).canonicalFilePath()).size();
    const QString longName = nameOfLength(4094 - pluginFolder);
    makeOnDevice(installed.replaceInStrings(QStringLiteral("<outside>"), outside));
    putOnDisk(files);
    for (auto it = archives.cbegin(); it != archives.cend(); ++it)
        writeArchive(DevicePaths::udiskDir() + it.key(),
            QStringList(it.value()).replaceInStrings(QStringLiteral("<long>"), longName));
    signDisk();
    QVERIFY(QDir::setCurrent(device("/opt")));
    const QMap<QString, QByteArray> before = snapshot(everything());
#ifdef Q_OS_UNIX
    const QMap<QString, qint64> times = folderTimes(everything());
#endif

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { refused(qPrintable(named)) });
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    QCOMPARE(snapshot(everything()), before);
#ifdef Q_OS_UNIX
    QCOMPARE(folderTimes(everything()), times);
#endif
    QVERIFY(!rebootScreenShown());
}

void TestSoftwareUpdate::shouldReplaceInstalledFilesAndLinks_data()
{
    QTest::addColumn<QStringList>("installed"); // on the device before (makeOnDevice)
    QTest::addColumn<QStringList>("files"); // plain update files besides the program
    QTest::addColumn<Archives>("archives");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("library link becomes a file")
        << QStringList { "f:/opt/lib/libx.so.1", "l:/opt/lib/libx.so>libx.so.1" } << QStringList()
        << Archives { { "software.tar.gz", { "d:lib", "f:lib/libx.so" } } }
        << Entries { { "/opt/lib/libx.so", "file data of lib/libx.so" },
               { "/opt/lib/libx.so.1", "file old /opt/lib/libx.so.1" } };
    QTest::newRow("library file becomes a link")
        << QStringList { "f:/opt/lib/libx.so", "f:/opt/lib/libx.so.1" } << QStringList()
        << Archives { { "software.tar.gz", { "d:lib", "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" } } }
        << Entries { { "/opt/lib/libx.so", "link libx.so.1" }, { "/opt/lib/libx.so.1", "file data of lib/libx.so.1" } };
    // dict.tar.gz is judged against what software.tar.gz leaves in "/opt".
    QTest::newRow("dict's file over the software's link")
        << QStringList() << QStringList()
        << Archives { { "software.tar.gz", { "d:dict", "f:dict/words.1", "l:dict/words>words.1" } },
               { "dict.tar.gz", { "f:dict/words" } } }
        << Entries { { "/opt/dict/words", "file data of dict/words" },
               { "/opt/dict/words.1", "file data of dict/words.1" } };
    // The old libraries are moved aside before the new ones unpack: what they hold does not stand in the way.
    QTest::newRow("libraries where the old ones had a file")
        << QStringList { "f:/opt/lib/plugins" } << QStringList()
        << Archives { { "lib.tar.gz", { "d:lib", "d:lib/plugins", "f:lib/plugins/libp.so" } } }
        << Entries { { "/opt/lib/plugins/libp.so", "file data of lib/plugins/libp.so" },
               { "/opt/lib_back/plugins", "file old /opt/lib/plugins" } };
    // The copy of the software archive is gone once it unpacked.
    QTest::newRow("dict's folder where the software archive was copied")
        << QStringList() << QStringList()
        << Archives { { "software.tar.gz", { "f:bin/printer" } },
               { "dict.tar.gz", { "d:software.tar.gz", "f:software.tar.gz/words" } } }
        << Entries { { "/opt/software.tar.gz/words", "file data of software.tar.gz/words" } };
    // A plain file is written where its target leads, as cp writes it, the link kept: ".." after a linked folder
    // climbs from where that folder really is.
    QTest::newRow("profile a link through a linked folder")
        << QStringList { "f:/usr/data/profile", "f:/data/profile", "l:/usr/etc/profile>../data/profile",
               "l:/etc>usr/etc" }
        << QStringList { "profile_update" } << Archives()
        << Entries { { "/usr/data/profile", "file content of profile_update" },
               { "/data/profile", "file old /data/profile" }, { "/usr/etc/profile", "link ../data/profile" } };
    // The folder step finds a folder there and makes nothing.
    QTest::newRow("Sprays a link to a folder in the device root")
        << QStringList { "l:/Sprays>opt" } << QStringList() << Archives() << Entries { { "/Sprays", "link opt" } };
}

// A new version ships as a file what the installed one has as a link, or the other way round: it is installed as
// GNU tar would install it.
void TestSoftwareUpdate::shouldReplaceInstalledFilesAndLinks()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, files);
    QFETCH(Archives, archives);
    QFETCH(Entries, expected);
    makeOnDevice(installed);
    putOnDisk(QStringList { "ORVALIX_padUnit_update" } + files);
    for (auto it = archives.cbegin(); it != archives.cend(); ++it)
        writeArchive(DevicePaths::udiskDir() + it.key(), it.value());
    signDisk();
    QVERIFY(QDir::setCurrent(device("/opt")));

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { Success });
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(entryAt(device(it.key())), it.value());
    QCOMPARE(stagingFolders(), QStringList());
    QVERIFY(rebootScreenShown());
}

void TestSoftwareUpdate::shouldRefuseAnUnverifiedSetAndChangeNothing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("entries"); // of the archives among the files
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QString>("message");

    const QStringList set { "logo_update.bmp", "profile_update", "software.tar.gz" };
    QTest::newRow("changed file") << set << QStringList() << "change profile_update" << refused("profile_update");
    QTest::newRow("no signature") << set << QStringList() << "drop signature" << SignatureRefused;
    QTest::newRow("no manifest") << set << QStringList() << "drop manifest" << SignatureRefused;
    QTest::newRow("other key") << set << QStringList() << "sign with another key" << SignatureRefused;
    QTest::newRow("manifest changed after signing") << set << QStringList() << "change manifest" << SignatureRefused;
    QTest::newRow("unlisted file") << set << QStringList() << "add rc.local_update" << refused("rc.local_update");
    QTest::newRow("listed file missing") << set << QStringList() << "remove profile_update"
                                         << refused("profile_update");
    QTest::newRow("parent entry") << set << QStringList { "f:../x" } << "" << refused("software.tar.gz");
    QTest::newRow("absolute entry") << set << QStringList { "f:/x" } << "" << refused("software.tar.gz");
    QTest::newRow("outward link") << set << QStringList { "l:etc>../../etc" } << "" << refused("software.tar.gz");
    QTest::newRow("package with outward link")
        << QStringList { "upgradeBag.tar.gz" } << QStringList { "l:upgradeBag>/bin/sh" } << ""
        << refused("upgradeBag.tar.gz");
    QTest::newRow("changed package") << QStringList { "upgradeBag.tar.gz" } << QStringList()
                                     << "change upgradeBag.tar.gz" << refused("upgradeBag.tar.gz");
}

void TestSoftwareUpdate::shouldRefuseAnUnverifiedSetAndChangeNothing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, entries);
    QFETCH(QString, tamper);
    QFETCH(QString, message);
    putOnDisk(files, entries);
    signDisk();
    const QString disk = DevicePaths::udiskDir();
    const QString subject = tamper.section(QLatin1Char(' '), 1);
    if (tamper.startsWith(QLatin1String("change ")))
        writeFile(disk + (subject == QLatin1String("manifest") ? UpdateVerifier::manifestName : subject), "evil");
    else if (tamper == QLatin1String("drop signature"))
        QFile::remove(disk + UpdateVerifier::signatureName);
    else if (tamper == QLatin1String("drop manifest"))
        QFile::remove(disk + UpdateVerifier::manifestName);
    else if (tamper == QLatin1String("sign with another key"))
        writeFile(
            disk + UpdateVerifier::signatureName, UpdateKeyPair().sign(readFile(disk + UpdateVerifier::manifestName)));
    else if (tamper.startsWith(QLatin1String("add ")))
        writeFile(disk + subject, contentOf(subject));
    else if (tamper.startsWith(QLatin1String("remove ")))
        QFile::remove(disk + subject);
    const QMap<QString, QByteArray> before = snapshot(everything());

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { message });
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    QCOMPARE(snapshot(everything()), before);
    QVERIFY(!rebootScreenShown());
}

void TestSoftwareUpdate::shouldNotOpenAManifestThatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("manifest") << UpdateVerifier::manifestName;
    QTest::newRow("signature") << UpdateVerifier::signatureName;
}

// A FIFO on the stick would hold the update until something writes to it (a device would be read without end).
void TestSoftwareUpdate::shouldNotOpenAManifestThatIsNoPlainFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, name);
    putOnDisk({ "logo_update.bmp" });
    signDisk();
    const QByteArray fifo = QFile::encodeName(DevicePaths::udiskDir() + name);
    QFile::remove(QFile::decodeName(fifo));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);

    FifoWatch watch(fifo);
    QHash<QString, QByteArray> hashes;
    const UpdateVerifier::Result result
        = UpdateVerifier::verifyManifest(DevicePaths::udiskDir(), { "logo_update.bmp" }, &hashes);

    QCOMPARE(result.outcome, UpdateVerifier::NoValidSignature);
    QVERIFY(!watch.opened());
#else
    QSKIP("FIFOs are made with POSIX calls");
#endif
}

void TestSoftwareUpdate::shouldNotMakeNewFilesWritableForOthers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::newRow("replaced file") << "rc.local_update"
                                   << "/etc/rc.local";
    QTest::newRow("copy on a mounted partition") << "logo_update.bmp"
                                                 << "/mnt/logo.bmp";
    QTest::newRow("archive kept in the install folder") << "lib.tar.gz"
                                                        << "/opt/lib.tar.gz";
}

// A disk whose files everyone may write (a FAT disk mounted without a mask) gives new device files its reading and
// running rights, never its writing rights for others.
void TestSoftwareUpdate::shouldNotMakeNewFilesWritableForOthers()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    putOnDisk({ "logo_update.bmp", name });
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(DevicePaths::udiskDir() + name, everyone));
    signDisk();

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { Success });
    QCOMPARE(readFile(device(target)), readFile(DevicePaths::udiskDir() + name));
    const QFile::Permissions permissions = QFileInfo(device(target)).permissions();
    QCOMPARE(permissions & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    QCOMPARE(permissions & (QFile::ReadOther | QFile::ExeOther), QFile::ReadOther | QFile::ExeOther);
}

void TestSoftwareUpdate::shouldInstallOnlyTheBytesItChecked()
{
    // A disk that hands over other bytes once the check has passed: every update file changes at the first mount.
    const QStringList copies { "zImage-myimx6a9_update", "profile_update", "rc.local_update",
        "myimx6ek200-6s-512m_update.dtb" };
    const QStringList archives { "software.tar.gz", "lib.tar.gz", "keyboard.tar.gz" };
    putOnDisk(copies + archives);
    signDisk();
    const QString disk = DevicePaths::udiskDir();
    QMap<QString, QByteArray> checked;
    for (const QString &name : copies + archives)
        checked.insert(name, readFile(disk + name));
    bool changed = false;
    m_runner->onRun = [&](const RecordingCommandRunner::Call &call) {
        if (call.program == QLatin1String("mount") && !changed) {
            changed = true;
            for (const QString &name : copies)
                writeFile(disk + name, "evil");
            for (const QString &name : archives)
                writeArchive(disk + name, { "f:evil" });
        }
    };

    QVERIFY(pressUpdate());

    QVERIFY(changed);
    QCOMPARE(MessageProbe::take(), QStringList { Success });
    const QList<QPair<const char *, const char *>> targets { { "zImage-myimx6a9_update", "/media/zImage-myimx6a9" },
        { "profile_update", "/etc/profile" }, { "rc.local_update", "/etc/rc.local" },
        { "myimx6ek200-6s-512m_update.dtb", "/mnt/myimx6ek200-6s-512m.dtb" }, { "lib.tar.gz", "/opt/lib.tar.gz" } };
    for (const auto &target : targets)
        QCOMPARE(readFile(device(QLatin1String(target.second))), checked.value(QLatin1String(target.first)));
    const QString plugins = device(PluginFolder);
    const QList<QPair<const char *, QString>> unpacked { { "software.tar.gz", device("/opt/") },
        { "lib.tar.gz", QDir::currentPath() + '/' }, { "keyboard.tar.gz", plugins } };
    for (const auto &archive : unpacked) {
        const QString entry = QStringLiteral("sub/") + QLatin1String(archive.first);
        QCOMPARE(readFile(archive.second + entry), "data of " + entry.toUtf8());
        QVERIFY(!QFileInfo::exists(archive.second + "evil"));
    }
    QCOMPARE(stagingFolders(), QStringList());
}

void TestSoftwareUpdate::shouldNotInstallAStagedCopyThatChanged()
{
    putOnDisk({ "zImage-myimx6a9_update", "profile_update" });
    signDisk();
    writeFile(device("/media/zImage-myimx6a9"), "old kernel");
    writeFile(device("/etc/profile"), "old profile");
    // The kernel's private copy changes on the device before its step copies it onto the partition.
    m_runner->onRun = [](const RecordingCommandRunner::Call &call) {
        if (call.program == QLatin1String("mount")) {
            for (const QString &folder : stagingFolders())
                writeFile(device(folder) + "/zImage-myimx6a9_update", "evil");
        }
    };

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { failed("zImage-myimx6a9_update") });
    QCOMPARE(readFile(device("/media/zImage-myimx6a9")), QByteArray("old kernel"));
    QCOMPARE(readFile(device("/etc/profile")), QByteArray("old profile"));
    QCOMPARE(QDir(device("/etc")).entryList(QDir::Files | QDir::Hidden), QStringList { "profile" });
    QCOMPARE(stagingFolders(), QStringList());
    QVERIFY(!rebootScreenShown());
}

void TestSoftwareUpdate::shouldStageOnlyPlainFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<QString>("target"); // empty: staged in the private folder

    QTest::newRow("replacement") << "profile_update" << false << "/etc/profile";
    QTest::newRow("private copy") << "logo_update.bmp" << false << "";
    QTest::newRow("archive") << "software.tar.gz" << true << "";
}

// The disk may show another kind of file when a checked file is opened for its copy: a FIFO there would hold the
// update until something writes to it.
void TestSoftwareUpdate::shouldStageOnlyPlainFiles()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, name);
    QFETCH(bool, archive);
    QFETCH(QString, target);
    putOnDisk({ name });
    signDisk();
    const QString disk = DevicePaths::udiskDir();
    QHash<QString, QByteArray> hashes;
    QCOMPARE(UpdateVerifier::verifyManifest(disk, { name }, &hashes).outcome, UpdateVerifier::Verified);
    const QByteArray fifo = QFile::encodeName(disk + name);
    QVERIFY(QFile::remove(disk + name));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);

    FifoWatch watch(fifo);
    UpdateStage::Outcome outcome = UpdateStage::Staged;
    {
        UpdateStage stage(disk, device("/opt"));
        outcome = target.isEmpty() ? stage.stagePrivateCopy(name, hashes.value(name), archive)
                                   : stage.stageReplacement(name, hashes.value(name), device(target));
    }

    QCOMPARE(outcome, UpdateStage::CheckFailed);
    QVERIFY(!watch.opened());
    QCOMPARE(stagingFolders(), QStringList());
    QCOMPARE(QDir(device("/etc")).entryList(QDir::Files | QDir::Hidden), QStringList());
#else
    QSKIP("FIFOs are made with POSIX calls");
#endif
}

void TestSoftwareUpdate::shouldStopAtTheFirstFailedStep_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("failingProgram"); // exits with 2
    QTest::addColumn<QString>("blockedFolder"); // a plain file stands where this folder should be
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("done"); // update file -> target pairs installed before the failure
    QTest::addColumn<QStringList>("unchanged"); // targets that keep their content
    QTest::addColumn<QList<QStringList>>("commands");
    // A plain file (a folder for a name ending in "/") appears here when the first command runs (after the check).
    QTest::addColumn<QString>("planted");

    // Commands as the device sees them: every absolute path is mapped below the device root by the test.
    QTest::newRow("mount fails after a change")
        << QStringList { "ORVALIX_padUnit_update", "logo_update.bmp", "reversion_update" } << "mount"
        << "" << partWay("logo_update.bmp") << QStringList { "ORVALIX_padUnit_update", "/opt/ORVALIX_padUnit" }
        << QStringList { "/mnt/logo.bmp", "/opt/reversion" }
        << QList<QStringList> { { "mount", "/dev/mmcblk0p1", "/mnt" } } << "";
    QTest::newRow("mount fails before any change")
        << QStringList { "logo_update.bmp", "reversion_update" } << "mount"
        << "" << failed("logo_update.bmp") << QStringList() << QStringList { "/mnt/logo.bmp", "/opt/reversion" }
        << QList<QStringList> { { "mount", "/dev/mmcblk0p1", "/mnt" } } << "";
    // Where every file goes is looked up before the first step: a folder that is not there refuses the set.
    QTest::newRow("no folder for a copy")
        << QStringList { "ORVALIX_padUnit_update", "ts.conf_update", "K4NoramSetting_update.conf" } << ""
        << "/usr/local/tslib/etc" << refused("ts.conf_update") << QStringList()
        << QStringList { "/opt/ORVALIX_padUnit", "/.config/QVSettings/K4NoramSetting.conf" } << QList<QStringList>()
        << "";
    QTest::newRow("copy onto the mounted partition fails")
        << QStringList { "ORVALIX_padUnit_update", "logo_update.bmp", "reversion_update" } << ""
        << "" << partWay("logo_update.bmp") << QStringList { "ORVALIX_padUnit_update", "/opt/ORVALIX_padUnit" }
        << QStringList { "/opt/reversion" } << QList<QStringList> { { "mount", "/dev/mmcblk0p1", "/mnt" } }
        << "/mnt/logo.bmp/";
    // The archive's folder "sub" turns up as a plain file in "/opt" once the set was checked: the unpack refuses the
    // archive there.
    QTest::newRow("unpack refused after the check")
        << QStringList { "logo_update.bmp", "software.tar.gz", "rc.local_update" } << ""
        << "" << partWay("software.tar.gz") << QStringList { "logo_update.bmp", "/mnt/logo.bmp" }
        << QStringList { "/etc/rc.local" } << QList<QStringList> { { "mount", "/dev/mmcblk0p1", "/mnt" } }
        << "/opt/sub";
}

void TestSoftwareUpdate::shouldStopAtTheFirstFailedStep()
{
    QFETCH(QStringList, files);
    QFETCH(QString, failingProgram);
    QFETCH(QString, blockedFolder);
    QFETCH(QString, message);
    QFETCH(QStringList, done);
    QFETCH(QStringList, unchanged);
    QFETCH(QList<QStringList>, commands);
    QFETCH(QString, planted);
    putOnDisk(files);
    signDisk();
    for (const QString &target : qAsConst(unchanged))
        writeFile(device(target), "old content");
    if (!blockedFolder.isEmpty()) {
        QVERIFY(QDir(device(blockedFolder)).removeRecursively());
        writeFile(device(blockedFolder), "a plain file");
    }
    if (!failingProgram.isEmpty())
        m_runner->setExitCode(failingProgram, 2);
    if (!planted.isEmpty()) {
        m_runner->onRun = [&](const RecordingCommandRunner::Call &) {
            if (planted.endsWith('/'))
                QVERIFY(QDir().mkpath(device(planted)));
            else
                writeFile(device(planted), "a plain file");
        };
    }
    for (QStringList &command : commands) {
        for (QString &part : command) {
            if (part.startsWith('/'))
                part = device(part);
        }
    }

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { message });
    for (int i = 0; i < done.size(); i += 2)
        QCOMPARE(readFile(device(done.at(i + 1))), contentOf(done.at(i)));
    for (const QString &target : qAsConst(unchanged))
        QCOMPARE(readFile(device(target)), QByteArray("old content"));
    QCOMPARE(commandLines(*m_runner), commands);
    QVERIFY(!rebootScreenShown());
    QCOMPARE(stagingFolders(), QStringList());
    // A copy that was not unpacked would only take the room the next attempt needs.
    QVERIFY(!QFileInfo::exists(device("/opt/software.tar.gz")));
}

void TestSoftwareUpdate::shouldChangeNothingWhenTheDiskFillsWhileStaging_data()
{
    QTest::addColumn<int>("limit"); // no file of the device grows beyond this
    QTest::addColumn<QString>("message");
    QTest::newRow("disk full") << 0 << failed("ORVALIX_padUnit_update");
    // The small files are staged whole, the archive is cut off.
    QTest::newRow("disk fills at the archive") << 40 << failed("software.tar.gz");
}

// Every file is staged before the first target changes: a disk that fills while staging leaves the device as it
// was, with nothing beside the targets.
void TestSoftwareUpdate::shouldChangeNothingWhenTheDiskFillsWhileStaging()
{
    QFETCH(int, limit);
    QFETCH(QString, message);
    const QStringList targets { "/opt/ORVALIX_padUnit", "/mnt/logo.bmp", "/opt/reversion" };
    putOnDisk({ "ORVALIX_padUnit_update", "logo_update.bmp", "reversion_update", "software.tar.gz" });
    signDisk();
    for (const QString &target : targets)
        writeFile(device(target), "old content");
#ifdef Q_OS_UNIX
    const QMap<QString, qint64> times = folderTimes(everything());
#endif
    QVERIFY(pressUpdate(QMessageBox::Yes, limit));
    QCOMPARE(MessageProbe::take(), QStringList { message });
#ifdef Q_OS_UNIX
    QCOMPARE(folderTimes(everything()), times);
#endif
    for (const QString &target : targets)
        QCOMPARE(readFile(device(target)), QByteArray("old content"));
    QCOMPARE(
        QDir(device("/opt")).entryList(QDir::Files | QDir::Hidden), (QStringList { "ORVALIX_padUnit", "reversion" }));
    QCOMPARE(commandLines(*m_runner), QList<QStringList>());
    QCOMPARE(stagingFolders(), QStringList());
    QVERIFY(!rebootScreenShown());
}

void TestSoftwareUpdate::shouldKeepTheLibrariesWhenTheirUnpackFails_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("sizeLimit"); // no file grows beyond this while the update runs; -1: no limit

    // The disk fills after the first library: part of the new folder is written.
    QTest::newRow("disk fills half way") << QStringList { "d:lib", "f:lib/libnew.so", "z:lib/libbig.so" } << 16 * 1024;
}

// The libraries were moved aside for the new ones: without either the program no longer starts. They are unpacked
// into the working folder, "/opt" on the device.
void TestSoftwareUpdate::shouldKeepTheLibrariesWhenTheirUnpackFails()
{
    QFETCH(QStringList, entries);
    QFETCH(int, sizeLimit);
    putOnDisk({ "lib.tar.gz" }, entries);
    signDisk();
    writeFile(device("/opt/lib/libold.so"), "old library");
    writeFile(device("/opt/ORVALIX_padUnit"), "program");
    QVERIFY(QDir::setCurrent(device("/opt")));
    QVERIFY(pressUpdate(QMessageBox::Yes, sizeLimit));
    // The copy of the archive stays in "/opt", and the unpack may have written more than the libraries.
    QCOMPARE(MessageProbe::take(), QStringList { partWay("lib.tar.gz") });
    QCOMPARE(readFile(device("/opt/lib/libold.so")), QByteArray("old library"));
    QVERIFY(!QFile::exists(device("/opt/lib/libnew.so")));
    QCOMPARE(readFile(device("/opt/ORVALIX_padUnit")), QByteArray("program"));
    QVERIFY(!rebootScreenShown());
}

void TestSoftwareUpdate::shouldAskOnlyPermittedUsersBeforeAnything_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<int>("usbLevel");
    QTest::addColumn<bool>("asked");

    QTest::newRow("level 0") << 0 << 0 << false;
    QTest::newRow("level 1 with USB level 0") << 1 << 0 << false;
    QTest::newRow("level 1 with USB level 1") << 1 << 1 << false;
    QTest::newRow("level 2") << 2 << 0 << true;
    QTest::newRow("level 2 with USB level 2") << 2 << 2 << true;
    QTest::newRow("USB level above every user") << 2 << 3 << false;
}

void TestSoftwareUpdate::shouldAskOnlyPermittedUsersBeforeAnything()
{
    QFETCH(int, userLevel);
    QFETCH(int, usbLevel);
    QFETCH(bool, asked);
    putOnDisk({ "logo_update.bmp" });
    signDisk();
    currentUserLevel = userLevel;
    ::usbLevel = usbLevel;
    const QMap<QString, QByteArray> before = snapshot(everything());

    // Answered No when asked: nothing happens either way.
    QCOMPARE(pressUpdate(QMessageBox::No), asked);

    QCOMPARE(MessageProbe::take(), asked ? QStringList() : QStringList { NoPermission });
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    QCOMPARE(snapshot(everything()), before);
}

void TestSoftwareUpdate::shouldReportADiskWithoutStartingFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("empty disk") << QStringList();
    QTest::newRow("only the software archive") << QStringList { "software.tar.gz" };
    QTest::newRow("only profile and rc.local") << QStringList { "profile_update", "rc.local_update" };
}

void TestSoftwareUpdate::shouldReportADiskWithoutStartingFiles()
{
    QFETCH(QStringList, files);
    putOnDisk(files);
    signDisk();
    const QMap<QString, QByteArray> before = snapshot(everything());

    QVERIFY(pressUpdate());

    QCOMPARE(MessageProbe::take(), QStringList { NoUpdate });
    QCOMPARE(m_runner->lines(), QList<QStringList>());
    QCOMPARE(snapshot(everything()), before);
}

void TestSoftwareUpdate::shouldPreferStartingFilesToThePackage()
{
    putOnDisk({ "upgradeBag.tar.gz", "reversion_update" });
    signDisk({ "reversion_update" }); // the package is not used, so it need not be listed

    QVERIFY(pressUpdate());

    QCOMPARE(readFile(device("/opt/reversion")), contentOf("reversion_update"));
    QCOMPARE(m_runner->lines(), (QList<QStringList> { { "sync" }, { "reboot" } }));
    QCOMPARE(MessageProbe::take(), QStringList { Success });
    QVERIFY(rebootScreenShown());
}

void TestSoftwareUpdate::shouldRunOnlyTheProgramThePackageDelivered_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("sizeLimit"); // no file grows beyond this while the update runs; -1: no limit
    QTest::addColumn<int>("programExit");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("message");

    QTest::newRow("program") << QStringList { "e:upgradeBag", "f:data" } << -1 << 0 << true << Success;
    // Unpacking "./" would give the folder it unpacks into the rights of that entry.
    QTest::newRow("program beside a ./ entry") << QStringList { "d:.", "e:upgradeBag" } << -1 << 0 << true << Success;
    QTest::newRow("program fails") << QStringList { "e:upgradeBag" } << -1 << 2 << true << failed("upgradeBag.tar.gz");
    QTest::newRow("no program") << QStringList { "f:data" } << -1 << 0 << false << failed("upgradeBag.tar.gz");
    QTest::newRow("program is a link") << QStringList { "f:data", "l:upgradeBag>data" } << -1 << 0 << false
                                       << failed("upgradeBag.tar.gz");
    QTest::newRow("program is a folder") << QStringList { "d:upgradeBag", "f:upgradeBag/data" } << -1 << 0 << false
                                         << failed("upgradeBag.tar.gz");
    // The disk fills after the program: the package did not unpack whole.
    QTest::newRow("unpack fails") << QStringList { "e:upgradeBag", "z:data" } << 16 * 1024 << 0 << false
                                  << failed("upgradeBag.tar.gz");
}

// "/tmp" is shared and writable for everybody: whatever stands there, only the package's own program runs, from a
// folder nobody else can enter, and without a reboot screen.
void TestSoftwareUpdate::shouldRunOnlyTheProgramThePackageDelivered()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, entries);
    QFETCH(int, sizeLimit);
    QFETCH(int, programExit);
    QFETCH(bool, run);
    QFETCH(QString, message);
    putOnDisk({ "upgradeBag.tar.gz", "software.tar.gz" }, entries);
    signDisk({ "upgradeBag.tar.gz" });
    writeFile(device("/tmp/upgradeBag"), "planted");
    QByteArray programRun;
    bool executable = false;
    int folderMode = -1;
    m_runner->onRun = [&](const RecordingCommandRunner::Call &call) {
        if (QFileInfo(call.program).fileName() == QLatin1String("upgradeBag")) {
            programRun = readFile(call.program);
            executable = QFileInfo(call.program).isExecutable();
            folderMode = modeOf(QFileInfo(call.program).absolutePath() + QStringLiteral("/.."));
            m_runner->queueExitCodes(call.program, { programExit });
        }
    };
    QVERIFY(pressUpdate(QMessageBox::Yes, sizeLimit));
    const QString folder = device("/tmp/") + "<private>/content";
    QList<QStringList> expected;
    if (run)
        expected << QStringList { folder + "/upgradeBag" };
    QCOMPARE(commandLines(*m_runner), expected);
    for (const RecordingCommandRunner::Call &call : qAsConst(m_runner->calls))
        QCOMPARE(call.timeoutMs, -1);
    if (run) {
        QCOMPARE(programRun, QByteArray("data of upgradeBag"));
        QVERIFY(executable);
        QCOMPARE(folderMode, 0700);
    }
    QCOMPARE(readFile(device("/tmp/upgradeBag")), QByteArray("planted"));
    QCOMPARE(stagingFolders(), QStringList());
    QCOMPARE(MessageProbe::take(), QStringList { message });
    QVERIFY(!rebootScreenShown());
#else
    QSKIP("needs file modes");
#endif
}

void TestSoftwareUpdate::shouldKeepTheKeyboardPluginsUntilTheirArchiveUnpacked_data()
{
    QTest::addColumn<int>("sizeLimit"); // no file grows beyond this while the update runs; -1: no limit
    QTest::addColumn<bool>("damaged"); // the archive is cut short before it is signed
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("entries");
    // A plain file that appears in the plug-in folder once the set was checked (when the logo's partition is
    // mounted; the logo joins the set).
    QTest::addColumn<QString>("planted");

    // Unpacking "./" would give the plug-in folder the rights of that entry.
    const QStringList plugins { "d:.", "f:libkwopinput.so", "f:libkwopnew.so", "d:sub", "f:sub/x" };
    QTest::newRow("unpacked") << -1 << false << Success << plugins << "";
    // The disk fills after the first plug-in.
    QTest::newRow("disk fills half way") << 16 * 1024 << false << failed("keyboard.tar.gz")
                                         << QStringList { "d:.", "f:libkwopinput.so", "z:libkwopnew.so", "d:sub",
                                                "f:sub/x" }
                                         << "";
    QTest::newRow("damaged archive") << -1 << true << refused("keyboard.tar.gz") << plugins << "";
    // The folder cannot replace the file planted at its name, after the first two were moved in.
    QTest::newRow("a move fails part way")
        << -1 << false << partWay("keyboard.tar.gz")
        << QStringList { "f:libkwopinput.so", "f:libkwopnew.so", "d:libkwopz.so", "f:libkwopz.so/x" } << "libkwopz.so";
}

// The old plug-ins go only once the new ones unpacked and moved in whole: a failed unpack or move leaves a working
// keyboard.
void TestSoftwareUpdate::shouldKeepTheKeyboardPluginsUntilTheirArchiveUnpacked()
{
#ifdef Q_OS_UNIX
    QFETCH(int, sizeLimit);
    QFETCH(bool, damaged);
    QFETCH(QString, message);
    QFETCH(QStringList, entries);
    QFETCH(QString, planted);
    const QString archive = DevicePaths::udiskDir() + "keyboard.tar.gz";
    putOnDisk(
        planted.isEmpty() ? QStringList { "keyboard.tar.gz" } : QStringList { "keyboard.tar.gz", "logo_update.bmp" },
        entries);
    if (damaged) {
        QFile file(archive);
        QVERIFY(file.resize(file.size() / 2));
    }
    signDisk();
    const QString plugins = device(PluginFolder);
    writeFile(plugins + "libkwopinput.so", "old plug-in");
    writeFile(plugins + "libkwopold.so", "older plug-in");
    writeFile(plugins + "libother.so", "other plug-in");
    writeFile(plugins + "sub/y", "kept");
    QVERIFY(QFile::setPermissions(
        plugins, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    QMap<QString, QByteArray> before = snapshot({ plugins });
    if (!planted.isEmpty()) {
        m_runner->onRun = [&](const RecordingCommandRunner::Call &) {
            writeFile(plugins + planted, "planted");
            before.insert(plugins + planted, QCryptographicHash::hash("planted", QCryptographicHash::Sha256));
        };
    }
    QVERIFY(pressUpdate(QMessageBox::Yes, sizeLimit));
    QCOMPARE(MessageProbe::take(), QStringList { message });
    if (message == Success) {
        QCOMPARE(readFile(plugins + "libkwopinput.so"), QByteArray("data of libkwopinput.so"));
        QCOMPARE(readFile(plugins + "libkwopnew.so"), QByteArray("data of libkwopnew.so"));
        QVERIFY(!QFileInfo::exists(plugins + "libkwopold.so"));
        QCOMPARE(readFile(plugins + "libother.so"), QByteArray("other plug-in"));
        QCOMPARE(readFile(plugins + "sub/x"), QByteArray("data of sub/x"));
        QCOMPARE(readFile(plugins + "sub/y"), QByteArray("kept"));
        QVERIFY(rebootScreenShown());
    } else {
        QCOMPARE(snapshot({ plugins }), before);
        QVERIFY(!rebootScreenShown());
    }
    QCOMPARE(modeOf(plugins), 0750);
    QCOMPARE(stagingFolders(), QStringList());
#else
    QSKIP("needs file modes");
#endif
}

QTEST_MAIN(TestSoftwareUpdate)
#include "tst_softwareupdate.moc"
