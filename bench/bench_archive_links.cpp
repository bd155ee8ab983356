// Times the update archive unpack on archives crafted to make a judge slow (a chain of links 2046 folders deep,
// 61,680 pax keywords, 20,000 names in one folder) and on big ordinary ones (20,000 files in a folder 150 deep,
// 20,000 library files with links beside them, 100,000 names in 1,000 folders), to show that it stays linear in the
// archive. Each archive is judged alone, as the update judges a staged archive, then unpacked into an empty folder and
// once more over what that left, where every name is met on disk; GNU tar unpacks the ordinary ones alike, as a
// program of its own, for comparison. 100,000 names each in a chain of 36 folders of its own (3.7 million folders)
// are only judged, alone and against an empty folder: they show the memory the judged names take.
// The peak memory is the growth of the resident size during each step.
// Run: ./bench/bench_archive_links

#include "peakmemory.h"
#include "tararchive.h"
#include "targzwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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

void measure(const char *what, const QString &archive, int entries, const QString &folder, Compare compare = Alone)
{
    QElapsedTimer timer;
    QString problem;
    std::printf("%-46s %6d entries %8.1f KiB\n", what, entries, QFileInfo(archive).size() / 1024.0);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("unpacked"));

    for (const int depth : { 2046, 2000 }) {
        // A file at the bottom of the folders and 30 links, each to the folders through the one before.
        const QString archive = dir.filePath(QStringLiteral("chain-%1.tar.gz").arg(depth));
        TarGzWriter tar(archive, 9);
        tar.addFile(folders(depth) + "/f", "x");
        tar.addSymlink("l0", folders(depth));
        for (int i = 1; i < 30; ++i)
            tar.addSymlink("l" + QByteArray::number(i), "l" + QByteArray::number(i - 1) + '/' + folders(depth - 3));
        tar.close();
        measure(qPrintable(QStringLiteral("chain of 30 links %1 folders deep").arg(depth)), archive, 31, folder);
    }
    for (const QByteArray &prefix : { QByteArray("k"), QByteArray("SCHILY.xattr.user.k") }) {
        const QString archive = dir.filePath(QStringLiteral("pax-keywords.tar.gz"));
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
        tar.close();
        measure(qPrintable(QStringLiteral("61,680 pax keywords \"%1...\"").arg(QString::fromLatin1(prefix))), archive,
            1, folder);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("one-folder.tar.gz"));
        TarGzWriter tar(archive, 9);
        tar.addDirectory("names");
        for (int i = 0; i < 20000; ++i)
            tar.addFile("names/n" + QByteArray::number(i * 7919 % 100003), "x");
        tar.close();
        measure("20,000 names in one folder", archive, 20001, folder, WithGnuTar);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("deep-folder.tar.gz"));
        TarGzWriter tar(archive, 9);
        const QByteArray deep = folders(150);
        for (int i = 0; i < 20000; ++i)
            tar.addFile(deep + "/file" + QByteArray::number(i), "x");
        tar.close();
        measure("20,000 files in a folder 150 deep", archive, 20000, folder, WithGnuTar);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("libraries.tar.gz"));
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
        tar.close();
        measure("20,000 library files with links beside", archive, entries, folder, WithGnuTar);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("many-names.tar.gz"));
        TarGzWriter tar(archive);
        for (int i = 0; i < 100000; ++i)
            tar.addFile("names" + QByteArray::number(i / 100) + "/n" + QByteArray::number(i), "x");
        tar.close();
        measure("100,000 names in 1,000 folders", archive, 100000, folder, WithGnuTar);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("name-chains.tar.gz"));
        TarGzWriter tar(archive);
        const QByteArray chain = '/' + folders(36);
        for (int i = 0; i < 100000; ++i)
            tar.addFile("n" + QByteArray::number(i) + chain + "/f", QByteArray::number(i * 7919));
        tar.close();
        measure("100,000 names, 36 folders of their own each", archive, 100000, folder, JudgeOnly);
    }
    return 0;
}
