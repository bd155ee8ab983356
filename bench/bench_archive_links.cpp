// Times the update archive unpack on archives crafted to make a judge slow (a chain of links 2046 folders deep,
// 61,680 pax keywords, 20,000 names in one folder, names chosen offline to crowd one stretch of the table of (folder,
// name part) pairs as it was before it was keyed) or to make it hold much (20,000 names each 2,000 folders deep, 10
// million "./" entries), and on big ordinary ones (20,000 files in a folder 150 deep, 20,000 library files with links
// beside them, 100,000 names in 1,000 folders, /usr/share/doc packed by GNU tar), to show that it stays linear in the
// archive and within its memory budget. Each archive is judged alone, as the update judges a staged archive, then
// unpacked into an empty folder and once more over what that left, where every name is met on disk; GNU tar unpacks
// the ordinary ones alike, as a program of its own, for comparison. Some shapes are only judged, alone and against an
// empty folder: 100,000 names each in a chain of 36 folders of its own (3.7 million folders) show the memory the
// judged names take. The peak memory is the growth of the resident size during each step.
// Run: ./bench/bench_archive_links [WORD...]   (only the shapes whose title holds one of the words)

#include "peakmemory.h"
#include "plannedtree.h"
#include "tararchive.h"
#include "targzwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <functional>

namespace {

QString outcome(bool done, const QString &problem)
{
    return done ? QStringLiteral("done") : QStringLiteral("refused: ") + problem.left(60);
}

void report(const char *step, const QElapsedTimer &timer, const PeakMemory &peak, const QString &result)
{
    std::printf("    %-22s %9.1f ms %9.1f MiB  %s\n", step, timer.nsecsElapsed() / 1e6, peak.growthKiB() / 1024.0,
        qPrintable(result));
    std::fflush(stdout);
}

// GNU tar unpacking the archive into folder, as a process of its own.
void unpackWithTar(const char *step, const QString &archive, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    QProcess tar;
    tar.setProcessChannelMode(QProcess::MergedChannels);
    tar.start(QStringLiteral("tar"), { QStringLiteral("-xzf"), archive, QStringLiteral("-C"), folder });
    const bool done = tar.waitForFinished(-1) && tar.exitStatus() == QProcess::NormalExit && tar.exitCode() == 0;
    std::printf("    %-22s %9.1f ms %13s  %s\n", step, timer.nsecsElapsed() / 1e6, "",
        done ? "done" : qPrintable(QString::fromLocal8Bit(tar.readAll()).left(60)));
    std::fflush(stdout);
}

enum Compare { Alone, WithGnuTar, JudgeOnly };

QStringList chosen; // the words of the command line

bool wanted(const char *what)
{
    for (const QString &word : qAsConst(chosen)) {
        if (QString::fromUtf8(what).contains(word, Qt::CaseInsensitive))
            return true;
    }
    return chosen.isEmpty();
}

void measure(const char *what, const QString &archive, int entries, const QString &folder, Compare compare = Alone)
{
    QElapsedTimer timer;
    QString problem;
    std::printf("%-46s %8d entries %8.1f KiB\n", what, entries, QFileInfo(archive).size() / 1024.0);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    bool judged = false;
    {
        const PeakMemory peak;
        timer.start();
        judged = TarArchive::check(archive, QString(), &problem);
        report("judged alone", timer, peak, outcome(judged, problem));
    }
    if (!judged)
        return;
    if (compare == JudgeOnly) {
        const PeakMemory peak;
        timer.restart();
        const bool done = TarArchive::check(archive, folder, &problem);
        report("judged against a folder", timer, peak, outcome(done, problem));
        return;
    }
    for (const char *step : { "unpacked", "unpacked again" }) {
        const PeakMemory peak;
        timer.restart();
        const bool done = TarArchive::unpack(archive, folder, &problem);
        report(step, timer, peak, outcome(done, problem));
        if (!done)
            return;
    }
    if (compare == WithGnuTar) {
        const QString byTar = folder + QStringLiteral("-tar");
        QDir(byTar).removeRecursively();
        QDir().mkpath(byTar);
        unpackWithTar("GNU tar", archive, byTar);
        unpackWithTar("GNU tar again", archive, byTar);
        QDir(byTar).removeRecursively();
    }
    QDir(folder).removeRecursively();
}

QByteArray folders(int depth)
{
    QByteArray path = "d";
    for (int i = 1; i < depth; ++i)
        path += "/d";
    return path;
}

// The hash the table of (folder, name part) pairs took before it was keyed: the archive's order fixes both ids.
quint64 unkeyedPairHash(quint32 folder, quint32 part)
{
    return PlannedTree::mix((quint64(folder) << 32) | part);
}

// targets names in 64 folders, each name part one that a folder of as many fillers met first. Crafted: only the pairs
// that the unkeyed table of an archive judged alone put into one stretch of its tableSize, so that they form one run
// that every new pair walks; else pairs taken at random, as many. Returns the number of entries.
int writeCrowded(const QString &archive, int targets, bool crafted)
{
    const int folders = 64;
    const auto fillers = quint32(targets);
    TarGzWriter tar(archive, 9);
    tar.addDirectory("f/"); // node 1, name part 0
    for (quint32 k = 0; k < fillers; ++k)
        tar.addFile("f/s" + QByteArray::number(k), QByteArray()); // node 2 + k, name part 1 + k
    const quint64 pairs = 1 + fillers + folders + quint64(targets);
    quint64 tableSize = 1024;
    while ((pairs + 1) * 10 > tableSize * 7)
        tableSize *= 2;
    const quint64 stretch = tableSize * quint64(targets) / (quint64(folders) * fillers) * 5 / 4;
    QRandomGenerator random(1);
    quint32 node = 2 + fillers;
    int written = 0;
    for (int i = 0; i < folders && written < targets; ++i) {
        const quint32 folder = node++;
        const QByteArray name = 't' + QByteArray::number(i) + '/';
        tar.addDirectory(name);
        for (quint32 k = 0; k < fillers && written < targets; ++k) {
            if (crafted ? (unkeyedPairHash(folder, 1 + k) & (tableSize - 1)) < stretch : random.bounded(folders) == 0) {
                tar.addFile(name + 's' + QByteArray::number(k), QByteArray());
                ++node;
                ++written;
            }
        }
    }
    tar.close();
    return 1 + int(fillers) + folders + written;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    chosen = app.arguments().mid(1);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("unpacked"));
    // Writes the archive of a shape whose title was chosen (write returns its entries, -1 when it cannot) and
    // measures it.
    const auto shape = [&](const QString &title, Compare compare, const std::function<int(const QString &)> &write) {
        if (!wanted(qPrintable(title)))
            return;
        const QString archive = dir.filePath(QStringLiteral("shape.tar.gz"));
        const int entries = write(archive);
        if (entries >= 0)
            measure(qPrintable(title), archive, entries, folder, compare);
        QFile::remove(archive);
    };

    for (const int depth : { 2046, 2000 }) {
        shape(QStringLiteral("chain of 30 links %1 folders deep").arg(depth), Alone, [&](const QString &archive) {
            // A file at the bottom of the folders and 30 links, each to the folders through the one before.
            TarGzWriter tar(archive, 9);
            tar.addFile(folders(depth) + "/f", "x");
            tar.addSymlink("l0", folders(depth));
            for (int i = 1; i < 30; ++i)
                tar.addSymlink("l" + QByteArray::number(i), "l" + QByteArray::number(i - 1) + '/' + folders(depth - 3));
            return 31;
        });
    }
    for (const QByteArray &prefix : { QByteArray("k"), QByteArray("SCHILY.xattr.user.k") }) {
        shape(QStringLiteral("61,680 pax keywords \"%1...\"").arg(QString::fromLatin1(prefix)), Alone,
            [&](const QString &archive) {
                TarGzWriter tar(archive, 9);
                QByteArray records;
                for (int i = 0; i < 61680; ++i) {
                    const QByteArray body = ' ' + prefix + QByteArray::number(i) + "=v\n";
                    int length = body.size() + 1;
                    while (QByteArray::number(length).size() + body.size() != length)
                        ++length;
                    records += QByteArray::number(length) + body;
                }
                tar.addPaxHeader(records);
                tar.addFile("f", "x");
                return 1;
            });
    }
    shape(QStringLiteral("20,000 names in one folder"), WithGnuTar, [](const QString &archive) {
        TarGzWriter tar(archive, 9);
        tar.addDirectory("names");
        for (int i = 0; i < 20000; ++i)
            tar.addFile("names/n" + QByteArray::number(i * 7919 % 100003), "x");
        return 20001;
    });
    for (const int targets : { 100000, 200000 }) {
        for (const bool crafted : { true, false }) {
            shape(QStringLiteral("%1,000 names %2")
                      .arg(targets / 1000)
                      .arg(crafted ? "crafted for the old pair table" : "taken at random"),
                JudgeOnly, [&](const QString &archive) { return writeCrowded(archive, targets, crafted); });
        }
    }
    shape(QStringLiteral("20,000 files in a folder 150 deep"), WithGnuTar, [](const QString &archive) {
        TarGzWriter tar(archive, 9);
        const QByteArray deep = folders(150);
        for (int i = 0; i < 20000; ++i)
            tar.addFile(deep + "/file" + QByteArray::number(i), "x");
        return 20000;
    });
    shape(QStringLiteral("20,000 library files with links beside"), WithGnuTar, [](const QString &archive) {
        TarGzWriter tar(archive, 9);
        tar.addDirectory("./");
        tar.addDirectory("./usr/");
        tar.addDirectory("./usr/lib/");
        tar.addSymlink("./lib", "usr/lib");
        int entries = 4;
        for (int i = 0; i < 20000; ++i) {
            const QByteArray package = "./usr/lib/package" + QByteArray::number(i / 100);
            const QByteArray module = "module" + QByteArray::number(i) + ".so";
            if (i % 100 == 0) {
                tar.addDirectory(package + '/');
                ++entries;
            }
            tar.addFile(package + '/' + module + ".1", "x");
            ++entries;
            if (i % 10 == 0) {
                tar.addSymlink(package + '/' + module, module + ".1");
                ++entries;
            }
        }
        return entries;
    });
    // Files whose folders alternate, as an archive appended to or made of several sources lists them.
    for (const auto &[files, folderCount, depth] :
        { std::array<int, 3> { 1000, 2, 1000 }, std::array<int, 3> { 2000, 2, 1000 },
            std::array<int, 3> { 4000, 4, 500 }, std::array<int, 3> { 20000, 3, 150 } }) {
        shape(QStringLiteral("%1 files alternating among %2 folders %3 deep").arg(files).arg(folderCount).arg(depth),
            WithGnuTar, [&](const QString &archive) {
                TarGzWriter tar(archive, 9);
                const QByteArray chain = '/' + folders(depth - 1);
                for (int i = 0; i < files; ++i)
                    tar.addFile("t" + QByteArray::number(i % folderCount) + chain + "/f" + QByteArray::number(i), "x");
                return files;
            });
    }
    // libarchive holds a sparse map region by region.
    for (const auto format : { TarGzWriter::Sparse::Gnu10, TarGzWriter::Sparse::OldGnu }) {
        shape(QStringLiteral("sparse map of 12 million regions, %1")
                  .arg(format == TarGzWriter::Sparse::Gnu10 ? "pax 1.0" : "old GNU"),
            Alone, [&](const QString &archive) {
                TarGzWriter tar(archive, 9);
                QVector<TarGzWriter::Region> regions(12000000);
                for (int i = 0; i < regions.size(); ++i)
                    regions[i].offset = i;
                tar.addSparseFile("sp", regions.size(), regions, format);
                return 1;
            });
    }
    shape(QStringLiteral("100,000 names in 1,000 folders"), WithGnuTar, [](const QString &archive) {
        TarGzWriter tar(archive);
        for (int i = 0; i < 100000; ++i)
            tar.addFile("names" + QByteArray::number(i / 100) + "/n" + QByteArray::number(i), "x");
        return 100000;
    });
    shape(QStringLiteral("/usr/share/doc packed by GNU tar"), WithGnuTar, [](const QString &archive) {
        QProcess tar;
        tar.start(QStringLiteral("tar"),
            { QStringLiteral("-czf"), archive, QStringLiteral("-C"), QStringLiteral("/usr/share"),
                QStringLiteral("doc") });
        if (!tar.waitForFinished(-1) || tar.exitCode() != 0)
            return -1;
        tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), archive });
        tar.waitForFinished(-1);
        return tar.readAllStandardOutput().count('\n');
    });
    shape(QStringLiteral("100,000 names, 36 folders of their own each"), JudgeOnly, [](const QString &archive) {
        TarGzWriter tar(archive);
        const QByteArray chain = '/' + folders(36);
        for (int i = 0; i < 100000; ++i)
            tar.addFile("n" + QByteArray::number(i) + chain + "/f", QByteArray::number(i * 7919));
        return 100000;
    });
    shape(QStringLiteral("20,000 names, 2,000 folders of their own each"), JudgeOnly, [](const QString &archive) {
        TarGzWriter tar(archive, 9);
        const QByteArray chain = '/' + folders(1999);
        for (int i = 0; i < 20000; ++i)
            tar.addFile("n" + QByteArray::number(i) + chain + "/f", QByteArray());
        return 20000;
    });
    shape(QStringLiteral("10 million \"./\" entries"), WithGnuTar, [](const QString &archive) {
        TarGzWriter tar(archive, 1);
        for (int i = 0; i < 10000000; ++i)
            tar.addDirectory("./");
        return 10000000;
    });
    return 0;
}
