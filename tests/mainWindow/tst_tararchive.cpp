// The update archive unpack against hostile and ordinary archives. Whatever it unpacks stays inside its folder:
// nothing outside changes, and no special file and no link leading outside appears in it; a refused archive writes
// nothing at all. Ordinary archives made by GNU tar unpack to the tree GNU tar itself gives. GNU tar only ever runs
// here on archives the test made from its own folders.

#include "filesizelimit.h"
#include "plannedtree.h"
#include "tararchive.h"
#include "targzwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Raw tar bytes, entry by entry, as hostile as a test needs them.
class Tar
{
public:
    Tar &entry(
        char type, const QByteArray &name, const QByteArray &data = QByteArray(), const QByteArray &link = QByteArray())
    {
        m_lastHeader = m_data.size();
        QByteArray block(512, '\0');
        block.replace(0, qMin(name.size(), 100), name.left(100));
        block.replace(100, 8, QByteArray("0000755\0", 8));
        block.replace(108, 8, QByteArray("0000000", 8));
        block.replace(116, 8, QByteArray("0000000", 8));
        block.replace(124, 12, octal(data.size(), 12));
        block.replace(136, 12, octal(1700000000, 12));
        block[156] = type;
        block.replace(157, qMin(link.size(), 100), link.left(100));
        block.replace(257, 8,
            QByteArray("ustar\0"
                       "00",
                8));
        m_data += block + data + QByteArray((512 - data.size() % 512) % 512, '\0');
        return sum();
    }
    Tar &file(const QByteArray &name, const QByteArray &data = "data") { return entry('0', name, data); }
    Tar &folder(const QByteArray &name) { return entry('5', name); }
    Tar &symlink(const QByteArray &name, const QByteArray &target) { return entry('2', name, {}, target); }
    Tar &hardLink(const QByteArray &name, const QByteArray &target) { return entry('1', name, {}, target); }
    Tar &fifo(const QByteArray &name) { return entry('6', name); }
    Tar &longName(const QByteArray &name) { return entry('L', "././@LongLink", name + '\0'); }
    Tar &longLink(const QByteArray &target) { return entry('K', "././@LongLink", target + '\0'); }
    Tar &pax(const QByteArray &records) { return entry('x', "PaxHeaders/entry", records); }
    Tar &record(const QByteArray &key, const QByteArray &value)
    {
        const QByteArray body = ' ' + key + '=' + value + '\n';
        int length = body.size() + 1;
        while (QByteArray::number(length).size() + body.size() != length)
            ++length;
        return pax(QByteArray::number(length) + body);
    }
    // Overwrites bytes of the last header, whose checksum is then made right again.
    Tar &field(int offset, const QByteArray &bytes)
    {
        m_data.replace(m_lastHeader + offset, bytes.size(), bytes);
        return sum();
    }
    // The declared size of the last header (its data stays as written).
    Tar &declaredSize(qint64 size) { return field(124, octal(size, 12)); }
    // The last header as an old (V7) one, its checksum written in base 256.
    Tar &checksumInBase256()
    {
        m_data.replace(m_lastHeader + 257, 8, QByteArray(8, '\0'));
        const int total = checksumOf(m_data.constData() + m_lastHeader);
        const char digits[8] = { char(0x80), 0, 0, 0, 0, 0, char(total >> 8), char(total & 0xff) };
        m_data.replace(m_lastHeader + 148, 8, QByteArray(digits, 8));
        return *this;
    }
    Tar &zeroBlock()
    {
        m_data += QByteArray(512, '\0');
        return *this;
    }

    QByteArray blocks() const { return m_data; }
    QByteArray bytes() const { return m_data + QByteArray(1024, '\0'); }

    static QByteArray octal(qint64 value, int length)
    {
        return QByteArray::number(value, 8).rightJustified(length - 1, '0') + '\0';
    }
    static QByteArray checksumField(const char *block)
    {
        return QByteArray::number(checksumOf(block), 8).rightJustified(6, '0') + '\0' + ' ';
    }
    static int checksumOf(const char *block)
    {
        int total = 8 * ' ';
        for (int i = 0; i < 512; ++i)
            total += (i >= 148 && i < 156) ? 0 : static_cast<unsigned char>(block[i]);
        return total;
    }

private:
    Tar &sum()
    {
        m_data.replace(m_lastHeader + 148, 8, checksumField(m_data.constData() + m_lastHeader));
        return *this;
    }

    QByteArray m_data;
    int m_lastHeader = 0;
};

// Gives every block marked "ustar" its right checksum, as the fuzz target does with its inputs.
QByteArray withChecksums(QByteArray tar)
{
    for (int at = 0; at + 512 <= tar.size(); at += 512) {
        if (std::memcmp(tar.constData() + at + 257, "ustar", 5) == 0)
            tar.replace(at + 148, 8, Tar::checksumField(tar.constData() + at));
    }
    return tar;
}

bool writeGzip(const QString &path, const QByteArray &bytes)
{
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb6");
    if (!gz)
        return false;
    const bool written = bytes.isEmpty() || gzwrite(gz, bytes.constData(), unsigned(bytes.size())) == bytes.size();
    return gzclose(gz) == Z_OK && written;
}

// Every entry below folder + "/" + relative (not following links), by its path relative to folder, byte for byte.
void walk(const QByteArray &folder, const QByteArray &relative, QMap<QByteArray, struct stat> *entries)
{
    DIR *dir = ::opendir((relative.isEmpty() ? folder : folder + '/' + relative).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = relative.isEmpty() ? name : relative + '/' + name;
        struct stat info = {};
        if (::lstat((folder + '/' + path).constData(), &info) != 0)
            continue;
        entries->insert(path, info);
        if (S_ISDIR(info.st_mode))
            walk(folder, path, entries);
    }
    ::closedir(dir);
}

// What writing to the entries below folder (but those at or below skipped) would change.
QMap<QByteArray, QString> stateOf(const QString &folder, const QByteArray &skipped = QByteArray())
{
    QMap<QByteArray, struct stat> entries;
    walk(QFile::encodeName(folder), QByteArray(), &entries);
    QMap<QByteArray, QString> state;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!skipped.isEmpty() && (it.key() == skipped || it.key().startsWith(skipped + '/')))
            continue;
        const struct stat &info = it.value();
        state.insert(it.key(),
            QStringLiteral("mode %1 owner %2:%3 size %4 ino %5 links %6 mtime %7.%8 ctime %9.%10")
                .arg(info.st_mode, 0, 8)
                .arg(info.st_uid)
                .arg(info.st_gid)
                .arg(info.st_size)
                .arg(info.st_ino)
                .arg(info.st_nlink)
                .arg(info.st_mtim.tv_sec)
                .arg(info.st_mtim.tv_nsec)
                .arg(info.st_ctim.tv_sec)
                .arg(info.st_ctim.tv_nsec));
    }
    return state;
}

QByteArray linkTarget(const QByteArray &path)
{
    char buffer[8192];
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, int(n));
}

// Whether the symbolic link at root + "/" + link leads outside root, followed part by part as the system follows
// it (a part that is not there is taken as a folder name).
bool leadsOutside(const QByteArray &root, const QByteArray &link)
{
    QList<QByteArray> current = link.split('/');
    current.removeLast();
    QList<QByteArray> rest;
    QByteArray target = linkTarget(root + '/' + link);
    int hops = 0;
    for (;;) {
        if (target.startsWith('/'))
            return true;
        rest = target.split('/') + rest;
        target.clear();
        while (target.isEmpty()) {
            if (rest.isEmpty())
                return false;
            const QByteArray part = rest.takeFirst();
            if (part.isEmpty() || part == ".")
                continue;
            if (part == "..") {
                if (current.isEmpty())
                    return true;
                current.removeLast();
                continue;
            }
            current.append(part);
            QByteArray path = root;
            for (const QByteArray &step : qAsConst(current))
                path += '/' + step;
            struct stat info = {};
            if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
                continue;
            if (++hops > 40)
                return false; // the system gives up: it leads nowhere
            current.removeLast();
            target = linkTarget(path);
        }
    }
}

// Puts entries into folder: "f:name" file holding content, "d:name" folder, "l:name>target" symbolic link,
// "h:name>target" hard link, "p:name" FIFO.
void makeOnDisk(const QString &folder, const QStringList &entries, const QByteArray &content = "on disk")
{
    for (const QString &entry : entries) {
        const QString name = entry.mid(2).section(QLatin1Char('>'), 0, 0);
        const QString target = entry.section(QLatin1Char('>'), 1);
        const QString path = folder + QLatin1Char('/') + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        switch (entry.at(0).toLatin1()) {
        case 'f': {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            break;
        }
        case 'd':
            QVERIFY(QDir().mkpath(path));
            break;
        case 'l':
            QVERIFY(QFile::link(target, path));
            break;
        case 'h':
            QCOMPARE(::link(QFile::encodeName(folder + QLatin1Char('/') + target).constData(),
                         QFile::encodeName(path).constData()),
                0);
            break;
        case 'p':
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        default:
            QFAIL("unknown entry kind");
        }
    }
}

// Gives every entry below folder (links themselves) one modification time, as if both copies were installed at once.
void settle(const QString &folder)
{
    QMap<QByteArray, struct stat> entries;
    const QByteArray native = QFile::encodeName(folder);
    walk(native, QByteArray(), &entries);
    const struct timespec times[2] = { { 1600000000, 0 }, { 1600000000, 0 } };
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        QCOMPARE(::utimensat(AT_FDCWD, (native + '/' + it.key()).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Names, kinds, contents, link targets, rights, modification times and hard link counts of every entry below folder.
QMap<QString, QString> treeOf(const QString &folder)
{
    QMap<QString, QString> tree;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray native = QFile::encodeName(path);
        struct stat info = {};
        if (::lstat(native.constData(), &info) != 0) {
            tree.insert(path.mid(folder.size()), QStringLiteral("unreadable"));
            continue;
        }
        QString value;
        if (S_ISLNK(info.st_mode)) {
            value = QStringLiteral("link ") + QString::fromUtf8(linkTarget(native));
        } else if (S_ISDIR(info.st_mode)) {
            value = QStringLiteral("folder");
        } else if (S_ISREG(info.st_mode)) {
            QFile file(path);
            const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
            value = QStringLiteral("file %1 %2 links %3")
                        .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()))
                        .arg((info.st_mode & S_IXUSR) ? QStringLiteral("executable") : QStringLiteral("plain"))
                        .arg(info.st_nlink);
        } else {
            value = QStringLiteral("special");
        }
        value += QStringLiteral(" mode %1 time %2.%3")
                     .arg(info.st_mode & 07777, 0, 8)
                     .arg(info.st_mtim.tv_sec)
                     .arg(info.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
        tree.insert(path.mid(folder.size()), value);
    }
    return tree;
}

void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

bool runTar(const QStringList &arguments, QString *messages)
{
    QProcess tar;
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.start(QStringLiteral("tar"), arguments);
    const bool done = tar.waitForFinished(60000) && tar.exitStatus() == QProcess::NormalExit && tar.exitCode() == 0;
    *messages = QString::fromLocal8Bit(tar.readAll());
    return done;
}

// A random archive from valid building blocks with some of them bent: names, types, sizes and links drawn from
// small sets, so that entries meet each other and a good share of the archives is written.
QByteArray randomArchive(QRandomGenerator &random)
{
    static const QList<QByteArray> plainNames { "a", "b", "c", "a/b", "a/c", "b/a", "a/b/c", "./a", "./b/c", "c/d", "d",
        "b//c", "e/f/g" };
    static const QList<QByteArray> oddNames { "a/", "./", ".", "a/.", "b/", "" };
    static const QList<QByteArray> insideTargets { ".", "a", "b", "c", "a/b", "../a", "../../b", "./c", "..", "b/c",
        "e/f", "d" };
    static const QList<QByteArray> outsideTargets { "..", "../a", "../..", "/x", "a/b/../..", "d/../.." };
    const auto pick = [&random](const QList<QByteArray> &list) { return list.at(random.bounded(list.size())); };
    const auto name = [&] { return random.bounded(8) ? pick(plainNames) : pick(oddNames); };
    const auto target = [&] { return random.bounded(6) ? pick(insideTargets) : pick(outsideTargets); };
    const auto smuggled = [&] { return Tar().fifo(name() + "pipe").symlink(name() + "up", target()).blocks(); };

    Tar tar;
    const int entries = random.bounded(1, 8);
    for (int i = 0; i < entries; ++i) {
        const int kind = random.bounded(100);
        if (kind < 30) {
            tar.file(name(), random.bounded(6) == 0 ? smuggled() : QByteArray(random.bounded(700), 'x'));
        } else if (kind < 48) {
            tar.folder(name());
        } else if (kind < 72) {
            tar.symlink(name(), target());
        } else if (kind < 82) {
            tar.hardLink(name(), name());
        } else if (kind < 87) {
            tar.record(random.bounded(2) ? "path" : "linkpath", random.bounded(2) ? name() : target());
            tar.entry(random.bounded(2) ? '2' : '0', "placeholder", {}, "placeholder");
        } else if (kind < 90) {
            tar.longName(name() + name()).declaredSize(random.bounded(1, 4)).symlink("placeholder", target());
        } else if (kind < 92) {
            tar.longLink(target()).declaredSize(random.bounded(1, 4)).symlink(name(), "placeholder");
        } else if (kind < 94) {
            tar.entry("0\0"
                      "75D6S"[random.bounded(7)],
                name(), random.bounded(2) ? smuggled() : QByteArray());
        } else if (kind < 96) {
            // A size read otherwise, or another size than the data has.
            static const QList<QByteArray> sizes { QByteArray(12, ' '), QByteArray("\x80\0\0\0\0\0\0\0\0\0\0\0", 12),
                Tar::octal(0, 12), Tar::octal(512, 12), QByteArray("+1000\0      ", 12) };
            tar.file(name(), smuggled()).field(124, pick(sizes));
        } else if (kind < 98) {
            tar.zeroBlock();
        } else {
            tar.record("size", random.bounded(2) ? "0" : "+512").file(name(), smuggled());
        }
    }
    return tar.bytes();
}

// Serves an archive through a FIFO to the two passes of an unpack, from a thread of its own: the first pass reads it
// whole; once that reader closed the FIFO (the judgement is over), the second gets the bytes up to split, then, once
// midway() returned, the rest. midway gets a flag that tells it to give up: the unpack has ended.
class FifoServer
{
public:
    FifoServer(const QByteArray &fifo, const QByteArray &bytes)
        : m_fifo(fifo)
        , m_bytes(bytes)
    {
    }
    ~FifoServer() { stop(); }

    bool start(int split, std::function<void(const std::atomic<bool> &done)> midway)
    {
        if (::mkfifo(m_fifo.constData(), 0600) != 0)
            return false;
        m_closes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_closes < 0 || ::inotify_add_watch(m_closes, m_fifo.constData(), IN_CLOSE_NOWRITE) < 0)
            return false;
        // A reader that gives up early must not end the test with SIGPIPE.
        m_pipeHandler = std::signal(SIGPIPE, SIG_IGN);
        m_thread = std::thread([this, split, midway] {
            int fd = open();
            if (fd < 0)
                return;
            feed(fd, 0, m_bytes.size());
            ::close(fd);
            pollfd event = { m_closes, POLLIN, 0 };
            while (!m_done && ::poll(&event, 1, 10) == 0) { }
            if (m_done || (fd = open()) < 0)
                return;
            feed(fd, 0, split);
            midway(m_done);
            feed(fd, split, m_bytes.size());
            ::close(fd);
        });
        return true;
    }
    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_closes >= 0)
            ::close(m_closes);
        m_closes = -1;
        if (m_pipeHandler)
            std::signal(SIGPIPE, m_pipeHandler);
        m_pipeHandler = nullptr;
    }
    int passes() const { return m_passes; }

private:
    int open()
    {
        int fd = -1;
        while (!m_done && (fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK)) < 0)
            std::this_thread::yield();
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            ++m_passes;
        }
        return fd;
    }
    void feed(int fd, qint64 from, qint64 to)
    {
        while (from < to) {
            const ssize_t n = ::write(fd, m_bytes.constData() + from, size_t(to - from));
            if (n <= 0)
                return;
            from += n;
        }
    }

    QByteArray m_fifo;
    QByteArray m_bytes;
    int m_closes = -1;
    void (*m_pipeHandler)(int) = nullptr;
    std::atomic<bool> m_done { false };
    std::atomic<int> m_passes { 0 };
    std::thread m_thread;
};

// A smaller memory budget for the trees made while it lives.
class BudgetForTest
{
public:
    explicit BudgetForTest(size_t bytes)
        : m_previous(PlannedTree::budget())
    {
        PlannedTree::setBudget(bytes);
    }
    ~BudgetForTest() { PlannedTree::setBudget(m_previous); }

private:
    size_t m_previous;
};

// The raw tar bytes of a first file and a sparse file "sp" of size bytes.
QByteArray sparseTar(
    qint64 size, const QVector<TarGzWriter::Region> &regions, TarGzWriter::Sparse format = TarGzWriter::Sparse::Gnu10)
{
    QByteArray tar;
    TarGzWriter writer(&tar);
    writer.addFile("first", "data");
    writer.addSparseFile("sp", size, regions, format);
    writer.close();
    return tar;
}

} // namespace

class TestTarArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldRefuseAndWriteNothing_data();
    void shouldRefuseAndWriteNothing();
    void shouldUnpackOnlyInsideWhatItAccepts_data();
    void shouldUnpackOnlyInsideWhatItAccepts();
    void shouldUnpackOnlyInsideWhatItAcceptsAtRandom();
    void shouldNotGoThroughWhatAnEarlierArchiveLeft_data();
    void shouldNotGoThroughWhatAnEarlierArchiveLeft();
    void shouldUnpackOrdinaryArchivesAsGnuTarDoes_data();
    void shouldUnpackOrdinaryArchivesAsGnuTarDoes();
    void shouldReplaceFilesAndLinksAsGnuTarDoes_data();
    void shouldReplaceFilesAndLinksAsGnuTarDoes();
    void shouldLinkANameAgainToTheSameFileAsGnuTarDoes();
    void shouldNotWriteThroughALinkMadeAfterTheJudgement_data();
    void shouldNotWriteThroughALinkMadeAfterTheJudgement();
    void shouldNotWriteThroughAFolderSwappedWhileWriting_data();
    void shouldNotWriteThroughAFolderSwappedWhileWriting();
    void shouldLeaveNoFileLookingWholeWhenAWriteFails_data();
    void shouldLeaveNoFileLookingWholeWhenAWriteFails();
    void shouldGiveAFolderTheRightsOfItsLastEntry_data();
    void shouldGiveAFolderTheRightsOfItsLastEntry();
    void shouldUnpackEntriesAlternatingBetweenFoldersAsGnuTarDoes();
    void shouldUnpackIntoTheVeryFolderItJudged_data();
    void shouldUnpackIntoTheVeryFolderItJudged();
    void shouldKeepToTheMemoryBudget_data();
    void shouldKeepToTheMemoryBudget();
    void shouldShareTheBudgetAcrossArchivesJudgedTogether();
    void shouldRestoreNoOwnerAndNoSpecialRights();

private:
    // The sandbox: "a/b/unpack" is the folder unpacked into, with decoy files beside it and above.
    QString root() const { return m_sandbox->path(); }
    QString unpackFolder() const { return root() + QStringLiteral("/a/b/unpack"); }
    QString archive(const QByteArray &tar, const QString &name = QStringLiteral("archive.tar.gz"));
    // The bytes of the archive of tar as archive() writes it.
    QByteArray compressed(const QByteArray &tar);
    // Unpacks the archive; when accepted, fails on what it did outside the folder or left inside it.
    bool unpackChecked(const QString &archive, const QString &what);

    std::unique_ptr<QTemporaryDir> m_sandbox;
    std::unique_ptr<QTemporaryDir> m_files;
};

void TestTarArchive::init()
{
    m_sandbox = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_sandbox->isValid() && m_files->isValid());
    QVERIFY(QDir().mkpath(unpackFolder()));
    for (const char *decoy : { "/outside.txt", "/a/decoy", "/a/b/decoy" })
        writeFile(root() + QLatin1String(decoy), "decoy");
}

void TestTarArchive::cleanup()
{
    m_sandbox.reset();
    m_files.reset();
}

QString TestTarArchive::archive(const QByteArray &tar, const QString &name)
{
    const QString path = m_files->filePath(name);
    if (!writeGzip(path, tar))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

QByteArray TestTarArchive::compressed(const QByteArray &tar)
{
    QFile file(archive(tar));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestTarArchive::unpackChecked(const QString &path, const QString &what)
{
    const QByteArray unpacked = "a/b/unpack";
    const QMap<QByteArray, QString> everything = stateOf(root());
    const QMap<QByteArray, QString> outside = stateOf(root(), unpacked);
    QString problem;
    if (!TarArchive::unpack(path, unpackFolder(), &problem)) {
        if (problem.isEmpty())
            QTest::qFail(qPrintable(what + QStringLiteral(" was refused without a reason")), __FILE__, __LINE__);
        if (stateOf(root()) != everything)
            QTest::qFail(qPrintable(what + QStringLiteral(" was refused (%1), but written to").arg(problem)), __FILE__,
                __LINE__);
        return false;
    }
    QStringList faults;
    const QMap<QByteArray, QString> after = stateOf(root(), unpacked);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (outside.value(it.key()) != it.value())
            faults << QStringLiteral("outside changed: ") + QString::fromUtf8(it.key());
    }
    for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
        if (!after.contains(it.key()))
            faults << QStringLiteral("outside removed: ") + QString::fromUtf8(it.key());
    }
    const QByteArray folder = QFile::encodeName(unpackFolder());
    QMap<QByteArray, struct stat> entries;
    walk(folder, QByteArray(), &entries);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const mode_t mode = it.value().st_mode;
        const QString name = QString::fromUtf8(it.key());
        if (!S_ISREG(mode) && !S_ISDIR(mode) && !S_ISLNK(mode))
            faults << QStringLiteral("special file: ") + name;
        else if (S_ISLNK(mode) && leadsOutside(folder, it.key()))
            faults << QStringLiteral("link leads outside: %1 -> %2")
                          .arg(name, QString::fromUtf8(linkTarget(folder + '/' + it.key())));
    }
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 was unpacked, but %2").arg(what, faults.join(QStringLiteral("; ")))),
            __FILE__, __LINE__);
    // The early check judges by a part of the same rules: it never refuses what the unpack writes.
    if (!TarArchive::check(path, QString(), &problem))
        QTest::qFail(
            qPrintable(what + QStringLiteral(" was unpacked, but refused alone: ") + problem), __FILE__, __LINE__);
    return true;
}

void TestTarArchive::shouldRefuseAndWriteNothing_data()
{
    QTest::addColumn<QByteArray>("tar");
    QTest::addColumn<QStringList>("disk"); // what the folder holds before (makeOnDisk)
    QTest::addColumn<bool>("alone"); // refused by the check of the archive alone too
    QTest::addColumn<QString>("problem"); // a part of the reason given

    // Each archive writes a harmless file first: a refused one writes not even that.
    const auto first = [] { return Tar().file("first"); };
    const QStringList none;
    QTest::newRow("absolute name") << first().file("/x").bytes() << none << true << "\"/x\": an absolute name";
    QTest::newRow("parent part") << first().file("a/../../x").bytes() << none << true << "a \"..\" part";
    QTest::newRow("parent part first") << first().file("../x").bytes() << none << true << "a \"..\" part";
    QTest::newRow("pax name with a parent part")
        << first().record("path", "../x").file("placeholder").bytes() << none << true << "\"../x\": a \"..\" part";
    QTest::newRow("character device") << first().entry('3', "dev/console").bytes() << none << true
                                      << "\"dev/console\": a character device";
    QTest::newRow("block device") << first().entry('4', "dev/sda").bytes() << none << true << "a block device";
    QTest::newRow("FIFO") << first().fifo("pipe").bytes() << none << true << "\"pipe\": a FIFO";
    QTest::newRow("link under a file") << first().file("f").symlink("f/l", "x").bytes() << none << true
                                       << "\"f/l\": lies below the file \"f\"";
    QTest::newRow("file under a link") << first().folder("d").symlink("l", "d").file("l/x").bytes() << none << true
                                       << "lies below the link \"l\"";
    QTest::newRow("link through a link") << first().folder("d").symlink("l", "d").symlink("l/m", ".").bytes() << none
                                         << true << "below the link";
    QTest::newRow("dangling link, then entries through it")
        << first().symlink("l", "nowhere").folder("l/sub").file("l/sub/x").bytes() << none << true
        << "\"l/sub\": lies below the link \"l\"";
    QTest::newRow("link over a folder") << first().folder("x").file("x/f").symlink("x", "y").bytes() << none << true
                                        << "\"x\": a link would replace a folder";
    QTest::newRow("link over a folder made for an entry")
        << first().file("x/f").symlink("x", ".").bytes() << none << true << "a link would replace a folder";
    QTest::newRow("folder over a link") << first().symlink("a", "b").folder("a").bytes() << none << true
                                        << "a folder would replace a link";
    QTest::newRow("file over a folder") << first().folder("a").file("a").bytes() << none << true
                                        << "a file would replace a folder";
    QTest::newRow("folder over a file") << first().file("a").folder("a").bytes() << none << true
                                        << "a folder would replace a file";
    QTest::newRow("hard link to a folder") << first().folder("d").hardLink("h", "d").bytes() << none << true
                                           << "\"h\": a hard link to \"d\", which is no earlier file";
    QTest::newRow("hard link to a later file")
        << first().hardLink("h", "f").file("f").bytes() << none << true << "no earlier file";
    QTest::newRow("hard link to a link") << first().symlink("s", "first").hardLink("h", "s").bytes() << none << true
                                         << "no earlier file";
    QTest::newRow("hard link to a file outside")
        << first().hardLink("h", "../outside.txt").bytes() << none << true << "a hard link leading outside";
    QTest::newRow("hard link to an absolute name")
        << first().hardLink("h", "/etc/passwd").bytes() << none << true << "a hard link leading outside";
    QTest::newRow("hard link to a file only on disk")
        << first().hardLink("h", "old").bytes() << QStringList { "f:old" } << true << "no earlier file";
    QTest::newRow("absolute link") << first().symlink("l", "/etc").bytes() << none << true
                                   << "the link target \"/etc\" is absolute";
    QTest::newRow("pax link to an absolute target")
        << first().record("linkpath", "/etc").symlink("l", "inside").bytes() << none << true << "is absolute";
    QTest::newRow("empty link target") << first().symlink("l", "").bytes() << none << true << "is empty";
    QTest::newRow("link with \"..\" after a name")
        << first().folder("a").symlink("l", "a/../..").bytes() << none << true << "holds \"..\" after a name";
    // Each name that is no UTF-8 is its own: a link through one of them is no way up.
    QTest::newRow("names that are not UTF-8")
        << first().symlink("a\xfe", ".").symlink("a\xff", "x/y").symlink("b", "a\xfe/..").bytes() << none << true
        << "after a name";
    QTest::newRow("link climbing above its folder")
        << first().folder("a").folder("a/b").symlink("a/b/l", "../../../x").bytes() << none << true
        << "\"a/b/l\": the link target \"../../../x\" climbs above the folder";
    QTest::newRow("link climbing from the top")
        << first().symlink("l", "..").bytes() << none << true << "climbs above the folder";
    QTest::newRow("link named as the folder")
        << first().symlink(".", "first").bytes() << none << true << "names the folder itself";
    QTest::newRow("name part too long") << first().longName(QByteArray(256, 'n')).file("placeholder").bytes() << none
                                        << true << "too long a name part";
    QTest::newRow("name too long") << first().longName(QByteArray("d/").repeated(2048) + "f").file("p").bytes() << none
                                   << true << "too long a name for the system";
    QTest::newRow("link target too long")
        << first().longLink(QByteArray("./").repeated(2048) + "x").symlink("l", "p").bytes() << none << true
        << "is too long";
    QTest::newRow("sparse region past the end of the file") << sparseTar(20,
        { { 10, "abc" }, { 50, "xyz" } }) << none << true << "\"sp\": a sparse region past the end of the file";
    QTest::newRow("sparse regions out of order")
        << sparseTar(100, { { 50, "xyz" }, { 10, "abc" } }, TarGzWriter::Sparse::Gnu01) << none << true
        << "\"sp\": sparse regions out of order or overlapping";
    QTest::newRow("sparse regions overlapping")
        << sparseTar(100, { { 10, "abcdef" }, { 12, "xyz" } }) << none << true << "sparse regions out of order";
    // Each way a sparse file can declare its size: none that the system cannot make passes.
    QTest::newRow("negative size in pax 0.0")
        << sparseTar(-1, {}, TarGzWriter::Sparse::Gnu00) << none << true << ": a negative size";
    QTest::newRow("negative size in pax 0.1")
        << sparseTar(-1, {}, TarGzWriter::Sparse::Gnu01) << none << true << ": a negative size";
    QTest::newRow("negative size in pax 1.0") << sparseTar(-1, {}) << none << true << ": a negative size";
    QTest::newRow("negative size in an old GNU header")
        << sparseTar(-5, {}, TarGzWriter::Sparse::OldGnu) << none << true << "\"sp\": a negative size";
    QTest::newRow("truncated archive") << first().file("big", QByteArray(4000, 'x')).blocks().left(2048) << none << true
                                       << "\"big\": damaged archive";
    QTest::newRow("not an archive") << QByteArray("this is no archive\n").repeated(40) << none << true
                                    << "cannot read the archive";

    // The folder holds what an earlier archive or the device left there.
    QTest::newRow("below a file on disk")
        << first().file("f/x").bytes() << QStringList { "f:f" } << false << "\"f/x\": lies below the file \"f\"";
    QTest::newRow("below a link on disk")
        << first().file("l/x").bytes() << QStringList { "d:real", "l:l>real" } << false << "lies below the link \"l\"";
    QTest::newRow("below a link to outside on disk")
        << first().file("up/x").bytes() << QStringList { "l:up>.." } << false << "lies below the link \"up\"";
    QTest::newRow("folder over a link on disk")
        << first().folder("d").bytes() << QStringList { "l:d>/etc" } << false << "a folder would replace a link";
    QTest::newRow("link over a folder on disk") << first().symlink("x", ".").bytes() << QStringList { "d:x", "f:x/y" }
                                                << false << "a link would replace a folder";
    QTest::newRow("file over a FIFO on disk")
        << first().file("p").bytes() << QStringList { "p:p" } << false << "a file would replace a special file";
}

void TestTarArchive::shouldRefuseAndWriteNothing()
{
    QFETCH(QByteArray, tar);
    QFETCH(QStringList, disk);
    QFETCH(bool, alone);
    QFETCH(QString, problem);
    makeOnDisk(unpackFolder(), disk);
    const QString path = archive(tar);
    const QMap<QByteArray, QString> before = stateOf(root());

    QString why;
    QVERIFY(!TarArchive::check(path, unpackFolder()));
    QVERIFY(!TarArchive::unpack(path, unpackFolder(), &why));

    QVERIFY2(why.contains(problem), qPrintable(why));
    QCOMPARE(stateOf(root()), before);
    QCOMPARE(TarArchive::check(path, QString()), !alone);
}

void TestTarArchive::shouldUnpackOnlyInsideWhatItAccepts_data()
{
    QTest::addColumn<QByteArray>("tar");

    // Entries that a reader could find in the data of another.
    const QByteArray smuggled = Tar()
                                    .fifo("d/pipe")
                                    .entry('3', "d/console")
                                    .symlink("d/up", "/")
                                    .symlink("d/etc", "../../../etc")
                                    .file("d/etc/passwd")
                                    .blocks();
    // GNU tar reads a long name up to the first NUL of its whole block, not of its declared size.
    QTest::newRow("long name of size 1 reading d/, then smuggled entries")
        << Tar().longName("d/").declaredSize(1).file("placeholder", smuggled).file("after").bytes();
    QTest::newRow("long link of size 1 reading d/../..")
        << Tar().folder("d").longLink("d/../..").declaredSize(1).symlink("x", "placeholder").folder("x/y").bytes();
    QTest::newRow("file named as a folder, carrying entries") << Tar().file("dir/", smuggled).file("after").bytes();
    QTest::newRow("file named as a folder by pax, carrying entries")
        << Tar().record("path", "dir/").file("placeholder", smuggled).bytes();
    QTest::newRow("checksum in base 256") << Tar().file("f", smuggled).checksumInBase256().bytes();
    QTest::newRow("size with a sign in pax")
        << Tar().record("size", "+1024").file("f", smuggled).field(124, Tar::octal(0, 12)).bytes();
    QTest::newRow("blank size under a pax size") << Tar()
                                                        .record("size", QByteArray::number(smuggled.size()))
                                                        .file("f", smuggled)
                                                        .field(124, QByteArray(12, ' '))
                                                        .bytes();
    QTest::newRow("pax record with two blanks") << Tar().pax("15  linkpath=/\n").symlink("up", "ok").bytes();
    QTest::newRow("pax record longer than its header")
        << Tar().pax("6 a=b\n2147483647 path=x\n").file("placeholder").bytes();
    QTest::newRow("pax link cut at a NUL")
        << Tar().record("linkpath", QByteArray("..\0x", 4)).symlink("up", "inside").bytes();
    QTest::newRow("link over a folder that holds entries") << Tar()
                                                                  .folder("x")
                                                                  .folder("x/y")
                                                                  .file("x/y/f")
                                                                  .symlink("x/y", "../d1/d2/d3")
                                                                  .symlink("z", "x/y/../../..")
                                                                  .bytes();
    QTest::newRow("link made through more links than the system follows")
        << Tar()
               .symlink("s", ".")
               .longName(QByteArray("s/").repeated(45) + "x")
               .symlink("p", "d1/d2")
               .file("x/f")
               .symlink("z", "x/../..")
               .bytes();
    QTest::newRow("file over a link made at the end")
        << Tar().folder("d").symlink("a", "d/..").file("a").symlink("b", "a/..").bytes();
    QTest::newRow("links climbing inside")
        << Tar().folder("a").folder("a/b").symlink("a/b/up", "../..").symlink("a/b/top", "../../a/b/up").bytes();

    QDir corpus(QStringLiteral(TEST_SOURCE_DIR "/fuzz/corpus/tararchive"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable("corpus " + name)) << withChecksums(file.readAll());
    }
}

// Crafted archives that readers have read otherwise than a check did, and the fuzz corpus: each is refused with
// nothing written or unpacked only inside.
void TestTarArchive::shouldUnpackOnlyInsideWhatItAccepts()
{
    QFETCH(QByteArray, tar);
    unpackChecked(archive(tar), QStringLiteral("the archive"));
}

void TestTarArchive::shouldUnpackOnlyInsideWhatItAcceptsAtRandom()
{
    QRandomGenerator random(20240611);
    int accepted = 0;
    const int archives = 400;
    for (int i = 0; i < archives; ++i) {
        QVERIFY(QDir(unpackFolder()).removeRecursively() && QDir().mkpath(unpackFolder()));
        const QByteArray tar = randomArchive(random);
        if (unpackChecked(archive(tar), QStringLiteral("random archive %1").arg(i)))
            ++accepted;
        if (QTest::currentTestFailed()) {
            m_files->setAutoRemove(false);
            QFile dump(m_files->filePath(QStringLiteral("failed.tar")));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(tar);
            qWarning("archive kept in %s", qPrintable(dump.fileName()));
            return;
        }
    }
    // The archives are to reach the writer, not only the refusals.
    QVERIFY2(accepted >= archives / 5, qPrintable(QStringLiteral("%1 accepted").arg(accepted)));
}

void TestTarArchive::shouldNotGoThroughWhatAnEarlierArchiveLeft_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    const QByteArray linkToFolder = Tar().folder("real").symlink("d", "real").bytes();
    const QByteArray linkUp = Tar().folder("a").symlink("a/up", "..").bytes();
    QTest::newRow("written through a link") << linkToFolder << Tar().file("d/x").bytes();
    QTest::newRow("written through a link up") << linkUp << Tar().folder("a/up/sub").bytes();
    QTest::newRow("folder replacing a link") << linkToFolder << Tar().folder("d").bytes();
    QTest::newRow("link replacing a folder") << linkToFolder << Tar().symlink("real", ".").bytes();
    QTest::newRow("written below a file") << Tar().file("f").bytes() << Tar().folder("f/sub").bytes();
    // A long link GNU tar reads as "d/../..", through a link to the top the first archive left.
    QTest::newRow("long link of size 1 after a link to the top")
        << Tar().symlink("d", ".").bytes()
        << Tar().longLink("d/../..").declaredSize(1).symlink("x", "placeholder").file("d/escape").bytes();
}

// The update unpacks dict.tar.gz into /opt after software.tar.gz: the second archive is judged against what the
// first left on disk.
void TestTarArchive::shouldNotGoThroughWhatAnEarlierArchiveLeft()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QString problem;
    QVERIFY2(TarArchive::unpack(archive(first, QStringLiteral("first.tar.gz")), unpackFolder(), &problem),
        qPrintable(problem));
    const QString path = archive(second, QStringLiteral("second.tar.gz"));
    QVERIFY(TarArchive::check(path, QString()));
    const QMap<QByteArray, QString> before = stateOf(root());

    QVERIFY(!TarArchive::unpack(path, unpackFolder(), &problem));

    QVERIFY(!problem.isEmpty());
    QCOMPARE(stateOf(root()), before);
}

void TestTarArchive::shouldUnpackOrdinaryArchivesAsGnuTarDoes_data()
{
    QTest::addColumn<QStringList>("arguments"); // for tar making the archive of the folder "<src>"
    QTest::addColumn<bool>("deep"); // the source holds a folder 150 levels deep

    QTest::newRow("GNU") << QStringList { "--format=gnu", "-C", "<src>", "." } << true;
    QTest::newRow("ustar") << QStringList { "--format=ustar", "-C", "<src>", "lib", "share", "bin", "dup" } << false;
    // Sparse files as GNU tar stores them: the map ahead of the data.
    QTest::newRow("pax") << QStringList { "--format=pax", "--sparse", "-C", "<src>", "." } << true;
    // GNU tar stores the second copy of the link as a hard link to itself.
    QTest::newRow("a name given twice") << QStringList { "-C", "<src>", "dup", "dup/lnk" } << false;
}

void TestTarArchive::shouldUnpackOrdinaryArchivesAsGnuTarDoes()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, deep);
    const QString source = m_files->filePath(QStringLiteral("src"));
    const QByteArray longPart(90, 'n');
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    writeFile(source + "/bin/run", "#!/bin/sh\n", executable);
    writeFile(source + "/lib/libx.so.1.2", "library");
    writeFile(source + "/share/doc/" + longPart + "/" + longPart + "/README", "read me");
    writeFile(source + "/share/doc/na\xc3\xafve name.txt", "naive");
    writeFile(source + "/share/empty.txt", QByteArray());
    QVERIFY(QDir().mkpath(source + "/share/empty"));
    writeFile(source + "/share/private/notes", "notes");
    QVERIFY(QFile::setPermissions(source + "/share/private",
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    {
        // Holes before, between and after its data.
        QFile sparse(source + "/share/sparse.bin");
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(1 << 20));
        QVERIFY(sparse.seek(100 << 10) && sparse.write("middle") == 6);
        QVERIFY(sparse.seek(600 << 10) && sparse.write("later") == 5);
    }
    QVERIFY(QDir().mkpath(source + "/dup"));
    QVERIFY(QFile::link("libx.so.1.2", source + "/lib/libx.so.1"));
    QVERIFY(QFile::link("../lib/libx.so.1", source + "/bin/libx.so"));
    QVERIFY(QFile::link("doc", source + "/share/manual"));
    QVERIFY(QFile::link("../lib/libx.so.1", source + "/dup/lnk"));
    QCOMPARE(::link(QFile::encodeName(source + "/bin/run").constData(),
                 QFile::encodeName(source + "/bin/run-too").constData()),
        0);
    if (deep) {
        const QString bottom = source + "/deep" + QStringLiteral("/d").repeated(150);
        for (int i = 0; i < 300; ++i)
            writeFile(bottom + QStringLiteral("/file%1").arg(i), QByteArray::number(i));
        writeFile(source + "/deep/d/d/half-way", "half way");
        QVERIFY(QFile::link("../../../d", bottom + "/up"));
    }
    const QString made = m_files->filePath(QStringLiteral("made.tar.gz"));
    QString messages;
    QVERIFY2(runTar(QStringList { "-czf", made } + arguments.replaceInStrings("<src>", source), &messages),
        qPrintable(messages));
    const QString byTar = m_files->filePath(QStringLiteral("by-tar"));
    QVERIFY(QDir().mkpath(byTar));
    QVERIFY2(runTar({ "-xzf", made, "-C", byTar }, &messages), qPrintable(messages));
    const QString workingFolder = QDir::currentPath();

    QString problem;
    QVERIFY2(TarArchive::check(made, QString(), &problem), qPrintable(problem));
    QVERIFY2(TarArchive::unpack(made, unpackFolder(), &problem), qPrintable(problem));

    const QMap<QString, QString> expected = treeOf(byTar);
    QVERIFY(expected.contains("/dup/lnk"));
    QCOMPARE(treeOf(unpackFolder()), expected);
    QCOMPARE(QDir::currentPath(), workingFolder);
}

void TestTarArchive::shouldReplaceFilesAndLinksAsGnuTarDoes_data()
{
    QTest::addColumn<QStringList>("installed"); // the folder before the unpack
    QTest::addColumn<QStringList>("shipped"); // what GNU tar puts into the archive
    QTest::addColumn<QStringList>("appended"); // what it appends to the same archive after that

    const QStringList none;
    QTest::newRow("library link becomes a file")
        << QStringList { "d:lib", "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" } << QStringList { "f:lib/libx.so" }
        << none;
    QTest::newRow("library file becomes a link")
        << QStringList { "f:lib/libx.so", "f:lib/libx.so.1" }
        << QStringList { "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" } << none;
    QTest::newRow("link gets another target") << QStringList { "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" }
                                              << QStringList { "f:lib/libx.so.2", "l:lib/libx.so>libx.so.2" } << none;
    // The link goes, not what it leads to.
    QTest::newRow("link to a folder becomes a file")
        << QStringList { "f:real/x", "l:d>real" } << QStringList { "f:d" } << none;
    QTest::newRow("link leading outside becomes a file")
        << QStringList { "l:x>../../../outside.txt" } << QStringList { "f:x" } << none;
    QTest::newRow("hard link replaces a file")
        << QStringList { "f:a", "f:b" } << QStringList { "f:a", "h:b>a" } << none;
    QTest::newRow("file, then a link of its name")
        << none << QStringList { "f:lib/libx.so" } << QStringList { "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" };
    QTest::newRow("link, then a file of its name")
        << none << QStringList { "f:lib/libx.so.1", "l:lib/libx.so>libx.so.1" } << QStringList { "f:lib/libx.so" };
}

// A new version ships as a file what the installed one has as a link, or the other way round: the unpack replaces
// it as GNU tar does, never writing through the link.
void TestTarArchive::shouldReplaceFilesAndLinksAsGnuTarDoes()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, shipped);
    QFETCH(QStringList, appended);
    const QString byTar = m_files->filePath(QStringLiteral("by-tar"));
    QVERIFY(QDir().mkpath(byTar));
    makeOnDisk(byTar, installed);
    makeOnDisk(unpackFolder(), installed);
    settle(byTar);
    settle(unpackFolder());
    const QString shippedFolder = m_files->filePath(QStringLiteral("shipped"));
    const QString appendedFolder = m_files->filePath(QStringLiteral("appended"));
    makeOnDisk(shippedFolder, shipped, "shipped");
    makeOnDisk(appendedFolder, appended, "appended");
    const QString made = m_files->filePath(QStringLiteral("made.tar"));
    QString messages;
    QVERIFY2(runTar({ "-cf", made, "-C", shippedFolder, "." }, &messages), qPrintable(messages));
    if (!appended.isEmpty())
        QVERIFY2(runTar({ "-rf", made, "-C", appendedFolder, "." }, &messages), qPrintable(messages));
    QFile tar(made);
    QVERIFY(tar.open(QIODevice::ReadOnly));
    const QString path = archive(tar.readAll());
    QVERIFY2(runTar({ "-xzf", path, "-C", byTar }, &messages), qPrintable(messages));

    QVERIFY(unpackChecked(path, QStringLiteral("the archive")));

    QCOMPARE(treeOf(unpackFolder()), treeOf(byTar));
}

// A hard link made again where a link to the same file stands: the name made beside it for the replacement goes too.
void TestTarArchive::shouldLinkANameAgainToTheSameFileAsGnuTarDoes()
{
    const QString path = archive(Tar().file("a").hardLink("b", "a").hardLink("b", "a").bytes());
    const QString byTar = m_files->filePath(QStringLiteral("by-tar"));
    QVERIFY(QDir().mkpath(byTar));
    QString messages;
    QVERIFY2(runTar({ "-xzf", path, "-C", byTar }, &messages), qPrintable(messages));

    QVERIFY(unpackChecked(path, QStringLiteral("the archive")));

    QCOMPARE(treeOf(unpackFolder()), treeOf(byTar));
}

void TestTarArchive::shouldNotWriteThroughALinkMadeAfterTheJudgement_data()
{
    QTest::addColumn<QStringList>("disk");
    QTest::addColumn<QByteArray>("tar");
    QTest::addColumn<QString>("replaced"); // becomes a link to the folder above the unpack folder once judged

    QTest::newRow("folder on disk") << QStringList { "d:d" } << Tar().file("d/x").bytes() << "d";
    QTest::newRow("folder the archive makes") << QStringList() << Tar().folder("d").file("d/x").bytes() << "d";
    QTest::newRow("folder made for a deeper entry")
        << QStringList { "d:d" } << Tar().file("d/first").file("d/e/f/x").bytes() << "d/e";
}

// Something on the device puts a link where the judge saw a folder or nothing, after the judgement and before the
// write: the unpack stops there without writing through it.
void TestTarArchive::shouldNotWriteThroughALinkMadeAfterTheJudgement()
{
    QFETCH(QStringList, disk);
    QFETCH(QByteArray, tar);
    QFETCH(QString, replaced);
    makeOnDisk(unpackFolder(), disk);
    const QMap<QByteArray, QString> outside = stateOf(root(), "a/b/unpack");
    const QString target = unpackFolder() + QLatin1Char('/') + replaced;
    FifoServer server(QFile::encodeName(m_files->filePath(QStringLiteral("archive.fifo"))), compressed(tar));
    QVERIFY(server.start(0, [&](const std::atomic<bool> &) {
        QDir(target).removeRecursively();
        QFile::link(root() + QStringLiteral("/a"), target);
    }));

    QString problem;
    const bool unpacked
        = TarArchive::unpack(m_files->filePath(QStringLiteral("archive.fifo")), unpackFolder(), &problem);
    server.stop();

    QCOMPARE(server.passes(), 2);
    QVERIFY(!unpacked);
    QVERIFY2(problem.contains(QStringLiteral("is no folder any more")), qPrintable(problem));
    QCOMPARE(stateOf(root(), "a/b/unpack"), outside);
}

void TestTarArchive::shouldNotWriteThroughAFolderSwappedWhileWriting_data()
{
    QTest::addColumn<QByteArray>("tar");
    QTest::addColumn<QString>("swapped"); // renamed and replaced by a link to a folder outside once "first" lands
    QTest::addColumn<QString>("first");

    // Many entries, so that the writer is still at work when the folder is swapped; the second pass gets the second
    // half of the archive only after the swap.
    const auto files = [](Tar tar, const QByteArray &folder) {
        for (int i = 0; i < 3000; ++i)
            tar.file(folder + "/f" + QByteArray::number(i), "x");
        return tar;
    };
    QTest::newRow("folder the archive makes") << files(Tar().folder("d"), "d").bytes() << "d"
                                              << "d/f0";
    QTest::newRow("folder it then leaves") << files(Tar().folder("d"), "d").file("e/x").file("y").bytes() << "d"
                                           << "d/f0";
    QTest::newRow("folder below one") << files(Tar().folder("d").folder("d/e"), "d/e").bytes() << "d/e"
                                      << "d/e/f0";
    QTest::newRow("the target folder") << files(Tar().folder("d"), "d").bytes() << ""
                                       << "d/f0";
    // Entries alternate between two folders: the writer keeps the first open beside its way once it came back to it.
    Tar alternating;
    for (int i = 0; i < 1500; ++i)
        alternating.file("d/e/f/f" + QByteArray::number(i), "x").file("g/f" + QByteArray::number(i), "x");
    QTest::newRow("folder kept open beside the way") << alternating.bytes() << "d/e/f"
                                                     << "d/e/f/f10";
}

// Another process swaps a folder the writer is writing into for a link to a folder outside: nothing lands there, and
// the unpack fails instead of reporting success.
void TestTarArchive::shouldNotWriteThroughAFolderSwappedWhileWriting()
{
    QFETCH(QByteArray, tar);
    QFETCH(QString, swapped);
    QFETCH(QString, first);
    const QString elsewhere = root() + QStringLiteral("/elsewhere");
    writeFile(elsewhere + QStringLiteral("/decoy"), "decoy");
    const QMap<QByteArray, QString> before = stateOf(elsewhere);
    const QString folder = QDir::cleanPath(unpackFolder() + QLatin1Char('/') + swapped);
    const QByteArray landed = QFile::encodeName(unpackFolder() + QLatin1Char('/') + first);
    const QByteArray bytes = compressed(tar);
    FifoServer server(QFile::encodeName(m_files->filePath(QStringLiteral("archive.fifo"))), bytes);
    bool swappedIt = false;
    QVERIFY(server.start(bytes.size() / 2, [&](const std::atomic<bool> &done) {
        struct stat info = {};
        while (!done && ::lstat(landed.constData(), &info) != 0)
            std::this_thread::yield();
        swappedIt = !done && QFile::rename(folder, folder + QStringLiteral(".old")) && QFile::link(elsewhere, folder);
    }));

    QString problem;
    const bool unpacked
        = TarArchive::unpack(m_files->filePath(QStringLiteral("archive.fifo")), unpackFolder(), &problem);
    server.stop();

    QVERIFY(swappedIt);
    QVERIFY(!unpacked);
    QVERIFY2(problem.contains(QStringLiteral("changed while it was unpacked")), qPrintable(problem));
    QCOMPARE(stateOf(elsewhere), before);
}

void TestTarArchive::shouldLeaveNoFileLookingWholeWhenAWriteFails_data()
{
    QTest::addColumn<QByteArray>("tar");
    QTest::addColumn<bool>("installed"); // the files of the archive stand in the folder already

    QByteArray big;
    {
        TarGzWriter tar(&big);
        tar.addFile("first", "data");
        tar.beginFile("big", 3 << 20);
        for (int i = 0; i < 3 << 10; ++i)
            tar.write(QByteArray(1024, char('a' + i % 26)).constData(), 1024);
        tar.endFile();
        tar.addFile("after", "data");
    }
    const QByteArray sparse = sparseTar(3 << 20, { { 0, "begins" } });
    QTest::newRow("data past the limit") << big << false;
    QTest::newRow("a hole to the end past the limit") << sparse << false;
    // The installed file stays until the new one is whole.
    QTest::newRow("data past the limit over an installed file") << big << true;
    QTest::newRow("a hole past the limit over an installed file") << sparse << true;
}

// The disk fills (here: a file size limit of 1 MiB) while a file is written: the file goes, an installed one of its
// name stays as it was, and the unpack fails naming it.
void TestTarArchive::shouldLeaveNoFileLookingWholeWhenAWriteFails()
{
    QFETCH(QByteArray, tar);
    QFETCH(bool, installed);
    if (installed) {
        for (const char *name : { "/first", "/big", "/sp" })
            writeFile(unpackFolder() + QLatin1String(name), "installed");
    }
    const QString path = archive(tar);
    QString problem;
    bool unpacked = true;
    {
        const FileSizeLimit limit(1 << 20);
        unpacked = TarArchive::unpack(path, unpackFolder(), &problem);
    }

    QVERIFY(!unpacked);
    QVERIFY2(problem.startsWith(QStringLiteral("cannot write \"")), qPrintable(problem));
    const QString failed = problem.section(QLatin1Char('"'), 1, 1);
    QVERIFY2(failed == "big" || failed == "sp", qPrintable(problem));
    const QMap<QString, QString> tree = treeOf(unpackFolder());
    QStringList names = installed ? QStringList { "/big", "/first", "/sp" } : QStringList { "/first" };
    QCOMPARE(tree.keys(), names);
    if (installed) {
        QFile file(unpackFolder() + QLatin1Char('/') + failed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("installed"));
    }
}

void TestTarArchive::shouldGiveAFolderTheRightsOfItsLastEntry_data()
{
    QTest::addColumn<QByteArray>("tar");
    QTest::addColumn<bool>("standing"); // "p" stands before the unpack, with the rights 0755
    QTest::addColumn<int>("rights"); // of "p" afterwards, before the umask

    const auto folder = [](Tar &tar, const QByteArray &name, int rights) -> Tar & {
        return tar.folder(name).field(100, Tar::octal(rights, 8));
    };
    Tar before;
    folder(before, "p", 0700).file("p/f");
    Tar after;
    after.file("p/f");
    folder(after, "p", 0700);
    Tar twice;
    folder(twice, "p", 0755).file("p/f");
    folder(twice, "p", 0700);
    Tar readOnly;
    folder(readOnly, "p", 0555).file("p/f").file("q");
    QTest::newRow("listed before its content") << before.bytes() << false << 0700;
    QTest::newRow("listed after its content") << after.bytes() << false << 0700;
    QTest::newRow("listed twice") << twice.bytes() << false << 0700;
    QTest::newRow("without write rights, listed before its content") << readOnly.bytes() << false << 0555;
    QTest::newRow("standing before") << before.bytes() << true << 0755;
}

// A folder the unpack makes ends with the rights of its last folder entry (the umask applied), as GNU tar gives them,
// and its time; one that stood keeps its rights.
void TestTarArchive::shouldGiveAFolderTheRightsOfItsLastEntry()
{
    QFETCH(QByteArray, tar);
    QFETCH(bool, standing);
    QFETCH(int, rights);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    if (standing) {
        QVERIFY(QDir().mkpath(unpackFolder() + "/p"));
        QVERIFY(QFile::setPermissions(unpackFolder() + "/p",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
    }
    QString problem;

    QVERIFY2(TarArchive::unpack(archive(tar), unpackFolder(), &problem), qPrintable(problem));

    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(unpackFolder() + "/p").constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), standing ? rights : int(rights & ~mask));
    QCOMPARE(qint64(info.st_mtim.tv_sec), qint64(1700000000));
    QVERIFY(QFileInfo::exists(unpackFolder() + "/p/f"));
}

// Entries alternating between deep folders, their folder above and the top land as GNU tar puts them, the rights of
// the folders included, and every folder ends with the time of its entry.
void TestTarArchive::shouldUnpackEntriesAlternatingBetweenFoldersAsGnuTarDoes()
{
    const QByteArray deep = QByteArray("d/").repeated(100);
    const QList<QByteArray> folders { "a/" + deep + "x", "b/" + deep + "y", "b/" + deep + "z", "a/" + deep.left(50) };
    QByteArray tar;
    {
        TarGzWriter writer(&tar);
        // Every folder on the way has an entry, so that none takes the time it is made at.
        QSet<QByteArray> listed;
        for (const QByteArray &folder : folders) {
            for (int slash = folder.indexOf('/'); slash > 0; slash = folder.indexOf('/', slash + 1)) {
                if (!listed.contains(folder.left(slash)))
                    writer.addDirectory(folder.left(slash) + '/');
                listed.insert(folder.left(slash));
            }
            writer.addDirectory(folder + '/', 0750);
        }
        for (int round = 0; round < 40; ++round) {
            for (const QByteArray &folder : folders)
                writer.addFile(folder + "/f" + QByteArray::number(round), QByteArray::number(round));
            writer.addFile("top" + QByteArray::number(round), "top");
            if (round % 10 == 9)
                writer.addDirectory(folders.at(round / 10 % folders.size()) + "/sub" + QByteArray::number(round), 0700);
        }
        // Listed again, with other rights: two of them; the others end with what their first entry asked for.
        writer.addDirectory(folders.at(0) + '/', 0755);
        writer.addDirectory(folders.at(2) + '/', 0755);
        QVERIFY(writer.close());
    }
    const QString path = archive(tar);
    const QString byTar = m_files->filePath(QStringLiteral("by-tar"));
    QVERIFY(QDir().mkpath(byTar));
    QString messages;
    QVERIFY2(runTar({ "--no-same-permissions", "-xzf", path, "-C", byTar }, &messages), qPrintable(messages));

    QVERIFY(unpackChecked(path, QStringLiteral("the archive")));

    // GNU tar gives a folder its time when it leaves it, and keeps it only when nothing goes in later: here every
    // folder ends with the time of its entry.
    QMap<QString, QString> unpacked = treeOf(unpackFolder());
    QMap<QString, QString> expected = treeOf(byTar);
    const QRegularExpression folderTime(QStringLiteral("^(folder mode \\d+) time .*$"));
    for (QString &value : unpacked) {
        QVERIFY2(
            !value.startsWith(QLatin1String("folder")) || value.endsWith(QLatin1String(" time 1700000000.000000000")),
            qPrintable(value));
        value.replace(folderTime, QStringLiteral("\\1"));
    }
    for (QString &value : expected)
        value.replace(folderTime, QStringLiteral("\\1"));
    QCOMPARE(unpacked, expected);
}

void TestTarArchive::shouldUnpackIntoTheVeryFolderItJudged_data()
{
    QTest::addColumn<QString>("replaced"); // below the sandbox: becomes a link to a folder outside once judged

    QTest::newRow("the folder") << "a/b/unpack";
    QTest::newRow("a folder above it") << "a/b";
}

// A link put in place of the folder (or of one above it) after the judgement makes the unpack fail: it writes into the
// folder that was judged or nowhere.
void TestTarArchive::shouldUnpackIntoTheVeryFolderItJudged()
{
    QFETCH(QString, replaced);
    const QString elsewhere = m_files->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere + "/unpack"));
    const QString path = archive(Tar().folder("d").file("d/x").file("y").bytes());
    QString problem;
    QVERIFY2(TarArchive::check(path, unpackFolder(), &problem), qPrintable(problem));
    const QString folder = root() + QLatin1Char('/') + replaced;
    QVERIFY(QFile::rename(folder, folder + ".old"));
    QVERIFY(QFile::link(elsewhere, folder));

    QVERIFY(!TarArchive::unpack(path, unpackFolder(), &problem));

    QVERIFY(!problem.isEmpty());
    QCOMPARE(treeOf(elsewhere).keys(), QStringList { "/unpack" });
}

void TestTarArchive::shouldKeepToTheMemoryBudget_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("alone"); // refused when judged alone too
    QTest::addColumn<QString>("problem");

    const QString names = QStringLiteral("too many names to judge within 1 MiB");
    const QString headers
        = QStringLiteral("has headers (extended records, a sparse map) too large to judge within 1 MiB");
    QTest::newRow("names in one folder") << "wide" << true << true << names;
    QTest::newRow("deep names") << "deep" << true << true << names;
    QTest::newRow("entries that write nothing") << "nothing" << false << false << QString();
    // What the writer keeps for each entry counts too.
    QTest::newRow("one file written again and again") << "again" << true << false << names;
    // libarchive holds a sparse map whole, region by region.
    QTest::newRow("sparse map in pax 1.0") << "map" << true << true << headers;
    QTest::newRow("sparse map in old GNU extension blocks") << "old map" << true << true << headers;
}

// With a budget of 1 MiB, an archive whose names (or headers) would take more is refused before anything is written,
// with a reason; "./" entries and hard links to themselves hold no memory.
void TestTarArchive::shouldKeepToTheMemoryBudget()
{
    QFETCH(QString, shape);
    QFETCH(bool, refused);
    QFETCH(bool, alone);
    QFETCH(QString, problem);
    const QString path = m_files->filePath(QStringLiteral("archive.tar.gz"));
    {
        TarGzWriter tar(path, 1);
        tar.addFile("first", "data");
        QVector<TarGzWriter::Region> regions;
        for (int i = 0; i < 200000 && shape.endsWith(QLatin1String("map")); ++i)
            regions.append({ i, QByteArray() });
        if (!regions.isEmpty())
            tar.addSparseFile("sp", regions.size(), regions,
                shape == QLatin1String("map") ? TarGzWriter::Sparse::Gnu10 : TarGzWriter::Sparse::OldGnu);
        for (int i = 0; i < 70000; ++i) {
            if (shape == QLatin1String("wide") && i < 30000)
                tar.addFile("names/n" + QByteArray::number(i), "x");
            else if (shape == QLatin1String("deep") && i < 200)
                tar.addFile(QByteArray::number(i) + QByteArray("/d").repeated(500) + "/f", "x");
            else if (shape == QLatin1String("again"))
                tar.addFile("again", QByteArray());
            if (shape == QLatin1String("nothing") && i < 30000) {
                tar.addDirectory("./");
                tar.addHardLink("first", "first");
            }
        }
        QVERIFY(tar.close());
    }
    const QMap<QByteArray, QString> before = stateOf(root());
    const BudgetForTest budget(1 << 20);

    QString why;
    const bool unpacked = TarArchive::unpack(path, unpackFolder(), &why);

    QCOMPARE(unpacked, !refused);
    QCOMPARE(TarArchive::check(path, QString()), !alone);
    if (refused) {
        QVERIFY2(why.contains(problem), qPrintable(why));
        QCOMPARE(stateOf(root()), before);
    }
}

// The update judges a whole set of archives against one tree: they share its budget.
void TestTarArchive::shouldShareTheBudgetAcrossArchivesJudgedTogether()
{
    const QString path = m_files->filePath(QStringLiteral("archive.tar.gz"));
    {
        TarGzWriter tar(path, 1);
        for (int i = 0; i < 12000; ++i)
            tar.addFile("names/n" + QByteArray::number(i), "x");
        QVERIFY(tar.close());
    }
    const BudgetForTest budget(1 << 20);
    const QString other = m_files->filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QString problem;
    QVERIFY2(TarArchive::check(path, unpackFolder(), &problem), qPrintable(problem));
    PlannedTree tree;
    QVERIFY2(TarArchive::check(path, unpackFolder(), tree, &problem), qPrintable(problem));

    QVERIFY(!TarArchive::check(path, other, tree, &problem));

    QVERIFY2(problem.contains(QStringLiteral("too many names to judge within 1 MiB")), qPrintable(problem));
}

// The archive's owner, setuid, setgid and sticky bits are not restored; the umask applies; the time is kept.
void TestTarArchive::shouldRestoreNoOwnerAndNoSpecialRights()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const QByteArray owner = Tar::octal(4321, 8);
    const QString path = archive(Tar()
                                     .file("tool", "#!/bin/sh\n")
                                     .field(100, Tar::octal(06777, 8))
                                     .field(108, owner)
                                     .field(116, owner)
                                     .folder("shared")
                                     .field(100, Tar::octal(03777, 8))
                                     .field(108, owner)
                                     .bytes());
    QString problem;
    QVERIFY2(TarArchive::unpack(path, unpackFolder(), &problem), qPrintable(problem));

    struct stat tool = {};
    struct stat shared = {};
    QCOMPARE(::lstat(QFile::encodeName(unpackFolder() + "/tool").constData(), &tool), 0);
    QCOMPARE(::lstat(QFile::encodeName(unpackFolder() + "/shared").constData(), &shared), 0);
    QCOMPARE(tool.st_mode & 07777, 0777 & ~mask);
    QCOMPARE(shared.st_mode & 07777, 0777 & ~mask);
    QCOMPARE(tool.st_uid, ::getuid());
    QCOMPARE(tool.st_gid, ::getgid());
    QCOMPARE(shared.st_uid, ::getuid());
    QCOMPARE(qint64(tool.st_mtim.tv_sec), qint64(1700000000));
}

QTEST_MAIN(TestTarArchive)
#include "tst_tararchive.moc"
