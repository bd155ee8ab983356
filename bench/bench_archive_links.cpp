// Times the update archive check, to show that it stays linear in the archive's size: ordinary archives of growing
// numbers of files reached through library links; entries reached through one link with a very long target;
// entries each reached through a chain of 40 links with targets as long as the system takes, a new link between
// any two of them, at growing sizes.
// Run: ./bench/bench_archive_links

#include "tararchivecheck.h"
#include "targzwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void measure(const char *what, const QString &archive, int entries)
{
    QElapsedTimer timer;
    timer.start();
    QString problem;
    const bool inside = TarArchiveCheck::entriesStayInside(archive, &problem);
    const qint64 ns = timer.nsecsElapsed();
    std::printf("%-44s %7d entries %9.1f KiB: %8.1f ms, %s\n", what, entries, QFileInfo(archive).size() / 1024.0,
        ns / 1e6, inside ? "accepted" : qPrintable(QStringLiteral("refused (%1)").arg(problem)));
    std::fflush(stdout);
}

// A target of about length bytes of "./" parts ending in name.
QByteArray longTarget(const QByteArray &name, int length)
{
    return QByteArray("./").repeated((length - name.size()) / 2) + name;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    for (const int files : { 10000, 20000, 40000 }) {
        const QString archive = dir.filePath(QStringLiteral("ordinary-%1.tar.gz").arg(files));
        TarGzWriter tar(archive);
        tar.addDirectory("./");
        tar.addDirectory("./usr/");
        tar.addDirectory("./usr/lib/");
        tar.addSymlink("./lib", "usr/lib");
        for (int i = 0; i < files; ++i) {
            const QByteArray folder = "./lib/package" + QByteArray::number(i / 100);
            if (i % 100 == 0)
                tar.addDirectory(folder + '/');
            tar.addFile(folder + "/module" + QByteArray::number(i) + ".so.1", "x");
            if (i % 10 == 0)
                tar.addSymlink(
                    folder + "/module" + QByteArray::number(i) + ".so", "module" + QByteArray::number(i) + ".so.1");
        }
        tar.close();
        measure(qPrintable(QStringLiteral("ordinary archive of %1 files").arg(files)), archive, files);
    }
    {
        const QString archive = dir.filePath(QStringLiteral("one-long-link.tar.gz"));
        TarGzWriter tar(archive);
        tar.addDirectory("d");
        tar.addPaxRecord("linkpath", longTarget("d", 800 * 1024));
        tar.addSymlink("s", "placeholder");
        for (int i = 0; i < 2000; ++i)
            tar.addFile("s/" + QByteArray::number(i), "x");
        tar.close();
        measure("2000 entries through an 800 kB link", archive, 2002);
    }

    for (const int rounds : { 500, 1000, 2000, 4000 }) {
        const QString archive = dir.filePath(QStringLiteral("chain-%1.tar.gz").arg(rounds));
        TarGzWriter tar(archive);
        tar.addDirectory("d");
        // L0 -> L1 -> ... -> L39 -> d, each target 4000 bytes long.
        for (int i = 39; i >= 0; --i) {
            tar.addPaxRecord("linkpath", longTarget(i == 39 ? "d" : "L" + QByteArray::number(i + 1), 4000));
            tar.addSymlink("L" + QByteArray::number(i), "placeholder");
        }
        for (int i = 0; i < rounds; ++i) {
            tar.addSymlink("new" + QByteArray::number(i), "d");
            tar.addFile("L0/" + QByteArray::number(i), "x");
        }
        tar.close();
        measure(
            qPrintable(QStringLiteral("%1 entries each through 40 long links").arg(rounds)), archive, 41 + 2 * rounds);
    }

    return 0;
}
