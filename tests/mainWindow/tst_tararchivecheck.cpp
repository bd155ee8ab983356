// The update archive check held against the real GNU tar: whatever the check accepts, tar unpacks into an empty
// folder with no device, FIFO or socket, no link leading outside and nothing written outside. Tar runs as root in
// a user namespace of its own, shut in a sandbox folder (chroot) that holds a copy of tar, gzip and their
// libraries, with decoy folders beside the unpack folder: a wrong judgement can only change the sandbox.

#include "tararchivecheck.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <zlib.h>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_UNIX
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

// What writing to the entries below folder (but those below skipped) would change.
QMap<QByteArray, QString> stateOf(const QString &folder, const QByteArray &skipped)
{
    QMap<QByteArray, struct stat> entries;
    walk(QFile::encodeName(folder), QByteArray(), &entries);
    QMap<QByteArray, QString> state;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.key() == skipped || it.key().startsWith(skipped + '/'))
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

// Whether the symbolic link at root + "/" + link leads outside root, followed as the system follows it (a part
// that is not there is taken as a folder name).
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
#endif

// A sandbox folder holding a copy of GNU tar, gzip and their libraries, in which tar runs shut in (chroot) as root
// of a user namespace with no network: it unpacks into "w/a/b/unpack", beside decoy folders.
class TarSandbox
{
public:
    TarSandbox() { m_problem = setUp(); }

    // Empty when tar can run shut in here.
    QString problem() const { return m_problem; }
    QString root() const { return m_dir.path(); }
    QString unpackFolder() const { return root() + QStringLiteral("/w/a/b/unpack"); }

    // Runs tar with these arguments in the sandbox; returns its messages.
    QString runTar(const QStringList &arguments)
    {
        QProcess tar;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/bin"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        tar.setProcessEnvironment(environment);
        tar.setProcessChannelMode(QProcess::MergedChannels);
        tar.start(m_unshare,
            QStringList { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--net"),
                m_chroot, root(), QStringLiteral("/bin/tar") }
                + arguments);
        if (!tar.waitForFinished(30000)) {
            tar.kill();
            tar.waitForFinished();
            return QStringLiteral("tar did not finish");
        }
        return QString::fromLocal8Bit(tar.readAll());
    }

    // Unpacks the gzip-compressed archive as the update does, into an empty unpack folder; returns what went wrong:
    // a device, FIFO or socket made, a link leading outside, anything outside the unpack folder changed.
    QStringList unpack(const QString &archive)
    {
        QStringList faults;
#ifdef Q_OS_UNIX
        const QString copy = root() + QStringLiteral("/archive.tar.gz");
        QFile::remove(copy);
        QDir(unpackFolder()).removeRecursively();
        if (!QFile::copy(archive, copy) || !QDir().mkpath(unpackFolder()))
            return { QStringLiteral("cannot prepare the sandbox") };
        const QByteArray unpacked = "w/a/b/unpack";
        const QMap<QByteArray, QString> before = stateOf(root(), unpacked);

        const QString messages = runTar({ QStringLiteral("-xzf"), QStringLiteral("/archive.tar.gz"),
            QStringLiteral("-C"), QLatin1Char('/') + QString::fromLatin1(unpacked) });

        // A device tar could not make here, or a tar that did not unpack at all.
        for (const char *sign : { "Cannot mknod", "Cannot exec", "did not finish" }) {
            if (messages.contains(QLatin1String(sign)))
                faults << messages;
        }
        const QMap<QByteArray, QString> after = stateOf(root(), unpacked);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                faults << QStringLiteral("outside changed: ") + QString::fromLatin1(it.key());
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                faults << QStringLiteral("outside removed: ") + QString::fromLatin1(it.key());
        }
        const QByteArray folder = QFile::encodeName(unpackFolder());
        QMap<QByteArray, struct stat> entries;
        walk(folder, QByteArray(), &entries);
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const mode_t mode = it.value().st_mode;
            const QString path = QString::fromLatin1(it.key());
            if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
                faults << QStringLiteral("special file: ") + path;
            else if (S_ISLNK(mode) && leadsOutside(folder, it.key()))
                faults << QStringLiteral("link leads outside: %1 -> %2")
                              .arg(path, QString::fromLatin1(linkTarget(folder + '/' + it.key())));
        }
#else
        Q_UNUSED(archive)
#endif
        return faults;
    }

private:
    QString setUp()
    {
#ifdef Q_OS_UNIX
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        const QStringList system { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
            QStringLiteral("/bin") };
        m_unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"), system);
        m_chroot = QStandardPaths::findExecutable(QStringLiteral("chroot"), system);
        const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"), system);
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"), system);
        if (m_unshare.isEmpty() || m_chroot.isEmpty() || tar.isEmpty() || gzip.isEmpty())
            return QStringLiteral("unshare, chroot, tar or gzip not found");
        QStringList files;
        for (const QString &program : { tar, gzip }) {
            QProcess ldd;
            ldd.start(QStringLiteral("ldd"), { program });
            if (!ldd.waitForFinished() || ldd.exitCode() != 0)
                return QStringLiteral("ldd cannot list the libraries of ") + program;
            // "name => /path (address)" or "/path (address)"
            const QRegularExpression library(QStringLiteral("(/\\S+) \\(0x"));
            for (auto it = library.globalMatch(QString::fromLocal8Bit(ldd.readAll())); it.hasNext();)
                files << it.next().captured(1);
        }
        for (const QString &file : qAsConst(files)) {
            if (!QDir().mkpath(root() + QFileInfo(file).path()) || !QFile::copy(file, root() + file))
                continue; // met twice
        }
        if (!QDir().mkpath(root() + QStringLiteral("/bin")) || !QFile::copy(tar, root() + QStringLiteral("/bin/tar"))
            || !QFile::copy(gzip, root() + QStringLiteral("/bin/gzip")))
            return QStringLiteral("cannot copy tar and gzip");
        for (const char *decoy : { "/w/decoy/x", "/w/a/decoy/x", "/w/a/b/decoy/x" }) {
            QDir().mkpath(QFileInfo(root() + QLatin1String(decoy)).path());
            QFile file(root() + QLatin1String(decoy));
            if (!file.open(QIODevice::WriteOnly) || file.write("decoy") != 5)
                return QStringLiteral("cannot write the decoys");
        }
        const QString version = runTar({ QStringLiteral("--version") });
        if (!version.startsWith(QLatin1String("tar (GNU tar)")))
            return QStringLiteral("tar cannot run shut in a user namespace here: ") + version.left(200);
        return QString();
#else
        return QStringLiteral("needs user namespaces and chroot");
#endif
    }

    QTemporaryDir m_dir;
    QString m_unshare;
    QString m_chroot;
    QString m_problem;
};

// A random archive from valid building blocks with some of them bent: names, types, sizes and links drawn from
// small sets, so that entries meet each other and a good share of the archives passes the check.
QByteArray randomArchive(QRandomGenerator &random)
{
    static const QList<QByteArray> plainNames { "a", "b", "c", "a/b", "a/c", "b/a", "a/b/c", "./a", "./b/c", "c/d", "d",
        "b//c", "e/f/g" };
    static const QList<QByteArray> oddNames { "a/", "./", ".", "a/.", "b/", "" };
    static const QList<QByteArray> insideTargets { ".", "a", "b", "c", "a/b", "b/..", "a/../b", "./c", "c/d/..", "b/c",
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
            tar.longName(name() + name()).symlink("placeholder", target());
        } else if (kind < 92) {
            tar.longLink(target()).symlink(name(), "placeholder");
        } else if (kind < 94) {
            tar.entry("0\0"
                      "75D6S"[random.bounded(7)],
                name(), random.bounded(2) ? smuggled() : QByteArray());
        } else if (kind < 96) {
            // A size tar reads otherwise, or another size than the data has.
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

} // namespace

class TestTarArchiveCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shouldAcceptOrdinaryArchivesThatUnpackAsMade_data();
    void shouldAcceptOrdinaryArchivesThatUnpackAsMade();
    void shouldUnpackOnlyInsideWhatItAccepts_data();
    void shouldUnpackOnlyInsideWhatItAccepts();
    void shouldUnpackOnlyInsideWhatItAcceptsAtRandom();

private:
    // Checks the archive; when accepted, unpacks it in the sandbox and fails on what went wrong.
    bool checkAndUnpack(const QByteArray &tar, const QString &what);

    std::unique_ptr<TarSandbox> m_sandbox;
    QTemporaryDir m_dir;
};

void TestTarArchiveCheck::initTestCase()
{
    m_sandbox = std::make_unique<TarSandbox>();
    if (!m_sandbox->problem().isEmpty())
        QSKIP(qPrintable(m_sandbox->problem()));
}

bool TestTarArchiveCheck::checkAndUnpack(const QByteArray &tar, const QString &what)
{
    const QString path = m_dir.filePath(QStringLiteral("archive.tar.gz"));
    if (!writeGzip(path, tar)) {
        qWarning("cannot write the archive");
        return false;
    }
    QString problem;
    if (!TarArchiveCheck::entriesStayInside(path, &problem))
        return false;
    const QStringList faults = m_sandbox->unpack(path);
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 was accepted, but %2").arg(what, faults.join(QStringLiteral("; ")))),
            __FILE__, __LINE__);
    return true;
}

void TestTarArchiveCheck::shouldAcceptOrdinaryArchivesThatUnpackAsMade_data()
{
    QTest::addColumn<QStringList>("arguments"); // for tar making the archive of the folder /src

    QTest::newRow("GNU, ./ names") << QStringList { "--format=gnu", "-C", "/src", "." };
    QTest::newRow("ustar") << QStringList { "--format=ustar", "-C", "/src", "lib", "share", "bin" };
    QTest::newRow("pax, ./ names") << QStringList { "--format=pax", "-C", "/src", "." };
}

// Archives as GNU tar writes them (long names, library links, hard links, a link stepping up inside): accepted,
// and unpacked they are the folder they were made of.
void TestTarArchiveCheck::shouldAcceptOrdinaryArchivesThatUnpackAsMade()
{
    QFETCH(QStringList, arguments);
    const QString source = m_sandbox->root() + QStringLiteral("/src");
    QVERIFY(QDir(source).removeRecursively());
    const QByteArray longPart(90, 'n');
    const QStringList files { "lib/libx.so.1.2", "share/doc/" + longPart + "/" + longPart + "/README",
        "share/doc/na\xc3\xafve name.txt", "bin/run" };
    for (const QString &file : files) {
        QDir().mkpath(QFileInfo(source + '/' + file).path());
        QFile out(source + '/' + file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.toUtf8());
    }
    QVERIFY(QDir().mkpath(source + "/share/empty"));
    QVERIFY(QFile::link("libx.so.1.2", source + "/lib/libx.so.1"));
    QVERIFY(QFile::link("../lib/libx.so.1", source + "/bin/libx.so"));
    QVERIFY(::link(QFile::encodeName(source + "/bin/run").constData(),
                QFile::encodeName(source + "/bin/run-too").constData())
        == 0);
    // Made uncompressed (tar would run gzip through a shell) and compressed here.
    const QString messages = m_sandbox->runTar(QStringList { "-cf", "/made.tar" } + arguments);
    QFile made(m_sandbox->root() + QStringLiteral("/made.tar"));
    QVERIFY2(made.open(QIODevice::ReadOnly) && made.size() > 0, qPrintable(messages));
    const QString archive = m_dir.filePath(QStringLiteral("made.tar.gz"));
    QVERIFY(writeGzip(archive, made.readAll()));

    QString problem;
    QVERIFY2(TarArchiveCheck::entriesStayInside(archive, &problem), qPrintable(problem));
    const QStringList faults = m_sandbox->unpack(archive);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    QMap<QString, QString> expected;
    QMap<QString, QString> unpacked;
    for (auto *tree : { &expected, &unpacked }) {
        const QString folder = tree == &expected ? source : m_sandbox->unpackFolder();
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            QFile file(path);
            tree->insert(path.mid(folder.size()),
                info.isSymLink()   ? "link " + QFile::symLinkTarget(path).mid(folder.size())
                    : info.isDir() ? QStringLiteral("folder")
                                   : (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "?"));
        }
    }
    QCOMPARE(unpacked, expected);
}

void TestTarArchiveCheck::shouldUnpackOnlyInsideWhatItAccepts_data()
{
    QTest::addColumn<QByteArray>("tar");

    // Entries that tar reads from the data of the first one.
    const QByteArray smuggled = Tar().fifo("dir/pipe").symlink("dir/up", "/").blocks();
    QTest::newRow("file named as a folder, carrying entries") << Tar().file("dir/", smuggled).file("after").bytes();
    QTest::newRow("file named as a folder by pax, carrying entries")
        << Tar().record("path", "dir/").file("placeholder", smuggled).bytes();
    QTest::newRow("checksum tar does not read") << Tar().file("f", smuggled).checksumInBase256().bytes();
    QTest::newRow("size with a sign in pax")
        << Tar().record("size", "+1024").file("f", smuggled).field(124, Tar::octal(0, 12)).bytes();
    QTest::newRow("blank size under a pax size") << Tar()
                                                        .record("size", QByteArray::number(smuggled.size()))
                                                        .file("f", smuggled)
                                                        .field(124, QByteArray(12, ' '))
                                                        .bytes();
    QTest::newRow("pax record with two blanks") << Tar().pax("15  linkpath=/\n").symlink("up", "ok").bytes();

    // Each time the link x is not made, or not where the check would see it: x/.. is then x's folder, not d1.
    const auto afterLinkX = [](Tar tar) { return tar.file("x/f").symlink("z", "x/../..").bytes(); };
    QTest::newRow("link over a folder that holds entries") << Tar()
                                                                  .folder("x")
                                                                  .folder("x/y")
                                                                  .file("x/y/f")
                                                                  .symlink("x/y", "../d1/d2/d3")
                                                                  .symlink("z", "x/y/../../..")
                                                                  .bytes();
    QTest::newRow("link with a blank size") << afterLinkX(Tar().symlink("x", "d1/d2").field(124, QByteArray(12, ' ')));
    QTest::newRow("link with an empty long name") << afterLinkX(Tar().longName("").symlink("x", "d1/d2"));
    QTest::newRow("link with an empty long target") << afterLinkX(Tar().longLink("").symlink("x", "d1/d2"));
    QTest::newRow("link named with a final dot") << afterLinkX(Tar().symlink("x/.", "d1/d2"));
    QTest::newRow("link target longer than the system takes")
        << afterLinkX(Tar().longLink("d1/d2" + QByteArray("/.").repeated(2100)).symlink("x", "placeholder"));
    QTest::newRow("link name longer than the system takes")
        << afterLinkX(Tar().longName(QByteArray("./").repeated(2100) + "x").symlink("placeholder", "d1/d2"));
    QTest::newRow("link made through more links than the system follows")
        << afterLinkX(Tar().symlink("s", ".").longName(QByteArray("s/").repeated(45) + "x").symlink("p", "d1/d2"));
    // tar makes a link with ".." in its target at the end, over a placeholder file; a file that replaced the
    // placeholder and got its number becomes the link.
    QTest::newRow("file over a link made at the end")
        << Tar().folder("d").symlink("a", "d/..").file("a").symlink("b", "a/..").bytes();

    QDir corpus(QStringLiteral(TEST_SOURCE_DIR "/fuzz/corpus/tararchive"));
    for (const QString &name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable("corpus " + name)) << withChecksums(file.readAll());
    }
}

// Crafted archives that GNU tar reads otherwise than a check might, and the check's fuzz corpus.
void TestTarArchiveCheck::shouldUnpackOnlyInsideWhatItAccepts()
{
    QFETCH(QByteArray, tar);
    checkAndUnpack(tar, QStringLiteral("the archive"));
}

void TestTarArchiveCheck::shouldUnpackOnlyInsideWhatItAcceptsAtRandom()
{
    QRandomGenerator random(20240611);
    int accepted = 0;
    const int archives = 400;
    for (int i = 0; i < archives; ++i) {
        const QByteArray tar = randomArchive(random);
        if (checkAndUnpack(tar, QStringLiteral("random archive %1").arg(i)))
            ++accepted;
        if (QTest::currentTestFailed()) {
            m_dir.setAutoRemove(false);
            QFile dump(m_dir.filePath(QStringLiteral("failed.tar")));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(tar);
            qWarning("archive kept in %s", qPrintable(dump.fileName()));
            return;
        }
    }
    // The archives are to reach tar, not only the check's refusals.
    QVERIFY2(accepted >= archives / 4, qPrintable(QStringLiteral("%1 accepted").arg(accepted)));
}

QTEST_MAIN(TestTarArchiveCheck)
#include "tst_tararchivecheck.moc"
