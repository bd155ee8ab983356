// Times the update archive unpack on archives crafted to make a judge slow (a chain of links 2046 folders deep,
// 61,680 pax keywords, 20,000 names in one folder) and on big ordinary ones (20,000 files in a folder 150 deep,
// 20,000 library files with links beside them), to show that it stays linear in the archive. Each archive is judged
// alone, as the update judges a staged archive, then unpacked into an empty folder and once more over what that
// left, where every name is met on disk.
// Run: ./bench/bench_archive_links

#include "tararchive.h"
#include "targzwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString outcome(bool done, const QString &problem)
{
    return done ? QStringLiteral("done") : QStringLiteral("refused: ") + problem.left(60);
}

void measure(const char *what, const QString &archive, int entries, const QString &folder)
{
    QElapsedTimer timer;
    QString problem;
    timer.start();
    const bool judged = TarArchive::check(archive, QString(), &problem);
    const double judgeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%-46s %6d entries %8.1f KiB\n", what, entries, QFileInfo(archive).size() / 1024.0);
    std::printf("    judged alone       %8.1f ms  %s\n", judgeMs, qPrintable(outcome(judged, problem)));
    if (judged) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const char *step : { "unpacked", "unpacked again" }) {
            timer.restart();
            const bool done = TarArchive::unpack(archive, folder, &problem);
            std::printf(
                "    %-18s %8.1f ms  %s\n", step, timer.nsecsElapsed() / 1e6, qPrintable(outcome(done, problem)));
            if (!done)
                break;
        }
    }
    std::fflush(stdout);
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
        measure("20,000 names in one folder", archive, 20001, folder);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("deep-folder.tar.gz"));
        TarGzWriter tar(archive, 9);
        const QByteArray deep = folders(150);
        for (int i = 0; i < 20000; ++i)
            tar.addFile(deep + "/file" + QByteArray::number(i), "x");
        tar.close();
        measure("20,000 files in a folder 150 deep", archive, 20000, folder);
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
        measure("20,000 library files with links beside", archive, entries, folder);
    }
    return 0;
}
