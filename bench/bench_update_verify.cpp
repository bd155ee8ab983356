// Verifies a signed update set holding one large archive (256 MiB unless given) as the software update does before
// it installs anything: the signed manifest, then the archive read once into its private copy while it is hashed,
// then the entries judged on that copy; then unpacks it. Prints the hashing rate (ours alone, ours while copying, and
// for comparison a plain copy and Qt's own SHA-256), the time of the archive judgement, of the whole verification and
// of the unpack, and how much the peak memory grew during the verification and during the unpack.
// Run: ./bench/bench_update_verify [MiB]

#include "tararchive.h"
#include "targzwriter.h"
#include "updatecrypto.h"
#include "updatekeypair.h"
#include "updatestage.h"
#include "updateverifier.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// "VmHWM" (peak) or "VmRSS" (current) of this process in KiB; -1 where /proc is missing.
long memoryKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts a new peak at the present size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A plain chunked copy, as the update made after verifying before it read each file only once.
bool plainCopy(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = in.read(chunk.data(), chunk.size())) > 0;) {
        if (out.write(chunk.constData(), n) != n)
            return false;
    }
    return true;
}

double mibPerSecond(qint64 bytes, qint64 nsecs)
{
    return bytes / 1048576.0 / (nsecs / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QString(argv[1]).toLongLong() : 256;
    const qint64 payload = mib * 1024 * 1024;

    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("software.tar.gz"));
    {
        // Incompressible content, stored: the archive is as large as its content.
        TarGzWriter tar(archive, 0);
        tar.beginFile("opt/software/blob.bin", payload, 0755);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        quint64 state = 0x9e3779b97f4a7c15ull;
        for (qint64 done = 0; done < payload; done += chunk.size()) {
            auto *words = reinterpret_cast<quint64 *>(chunk.data());
            for (int i = 0; i < chunk.size() / 8; ++i) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                words[i] = state;
            }
            tar.write(chunk.constData(), qMin<qint64>(chunk.size(), payload - done));
        }
        tar.endFile();
        if (!tar.close()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(archive));
            return 1;
        }
    }
    const qint64 archiveSize = QFileInfo(archive).size();

    QElapsedTimer timer;
    timer.start();
    const QByteArray hash = UpdateCrypto::sha256OfFile(archive);
    const qint64 hashNs = timer.nsecsElapsed();

    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    QCryptographicHash qtHash(QCryptographicHash::Sha256);
    timer.restart();
    qtHash.addData(&file);
    const qint64 qtHashNs = timer.nsecsElapsed();
    file.close();

    QTemporaryDir copyDir;
    timer.restart();
    plainCopy(archive, copyDir.filePath(QStringLiteral("plain.tar.gz")));
    const qint64 plainNs = timer.nsecsElapsed();
    QFile::remove(copyDir.filePath(QStringLiteral("plain.tar.gz")));
    QFile in(archive);
    QFile copy(copyDir.filePath(QStringLiteral("copy.tar.gz")));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || !copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    timer.restart();
    const QByteArray copyHash = UpdateCrypto::sha256Copy(in, &copy);
    const qint64 copyNs = timer.nsecsElapsed();
    copy.close();
    in.close();

    timer.restart();
    const bool inside = TarArchive::check(copy.fileName(), QString());
    const qint64 checkNs = timer.nsecsElapsed();

    const UpdateKeyPair keys;
    const QByteArray manifest = hash + "  software.tar.gz\n";
    QFile manifestFile(dir.filePath(UpdateVerifier::manifestName));
    QFile signatureFile(dir.filePath(UpdateVerifier::signatureName));
    if (!manifestFile.open(QIODevice::WriteOnly) || !signatureFile.open(QIODevice::WriteOnly))
        return 1;
    manifestFile.write(manifest);
    signatureFile.write(keys.sign(manifest));
    manifestFile.close();
    signatureFile.close();
    UpdateVerifier::setPublicKey(keys.publicKeyPem());

    QTemporaryDir device;
    resetPeakMemory();
    const long rssBefore = memoryKiB("VmRSS:");
    timer.restart();
    QHash<QString, QByteArray> hashes;
    const QString name = QStringLiteral("software.tar.gz");
    bool verified = UpdateVerifier::verifyManifest(dir.path(), { name }, &hashes).outcome == UpdateVerifier::Verified;
    UpdateStage stage(dir.path(), device.path());
    verified = verified && stage.stagePrivateCopy(name, hashes.value(name), true) == UpdateStage::Staged;
    const qint64 verifyNs = timer.nsecsElapsed();
    const long peakAfter = memoryKiB("VmHWM:");

    QTemporaryDir unpacked;
    resetPeakMemory();
    const long rssBeforeUnpack = memoryKiB("VmRSS:");
    timer.restart();
    const bool unpackedWhole = TarArchive::unpack(copy.fileName(), unpacked.path());
    const qint64 unpackNs = timer.nsecsElapsed();
    const long peakAfterUnpack = memoryKiB("VmHWM:");

    std::printf("archive: %.1f MiB (entries inside: %s)\n", archiveSize / 1048576.0, inside ? "yes" : "NO");
    std::printf(
        "SHA-256 (libcrypto, 1 MiB chunks): %.0f ms, %.0f MiB/s\n", hashNs / 1e6, mibPerSecond(archiveSize, hashNs));
    std::printf("SHA-256 while copying (libcrypto): %.0f ms, %.0f MiB/s (%s)\n", copyNs / 1e6,
        mibPerSecond(archiveSize, copyNs), copyHash == hash ? "same hash" : "HASH DIFFERS");
    std::printf(
        "plain copy, no hash (comparison):  %.0f ms, %.0f MiB/s\n", plainNs / 1e6, mibPerSecond(archiveSize, plainNs));
    std::printf("SHA-256 (Qt, for comparison):      %.0f ms, %.0f MiB/s\n", qtHashNs / 1e6,
        mibPerSecond(archiveSize, qtHashNs));
    std::printf(
        "archive judged (libarchive):       %.0f ms, %.0f MiB/s\n", checkNs / 1e6, mibPerSecond(archiveSize, checkNs));
    std::printf(
        "whole verification (read once):    %.0f ms (%s)\n", verifyNs / 1e6, verified ? "verified" : "NOT verified");
    std::printf("unpack (libarchive):               %.0f ms, %.0f MiB/s (%s)\n", unpackNs / 1e6,
        mibPerSecond(archiveSize, unpackNs), unpackedWhole ? "unpacked" : "NOT unpacked");
    if (rssBefore >= 0 && peakAfter >= 0)
        std::printf("peak memory growth during verification: %.1f MiB\n", (peakAfter - rssBefore) / 1024.0);
    if (rssBeforeUnpack >= 0 && peakAfterUnpack >= 0)
        std::printf("peak memory growth during the unpack: %.1f MiB\n", (peakAfterUnpack - rssBeforeUnpack) / 1024.0);
    return verified && unpackedWhole ? 0 : 1;
}
