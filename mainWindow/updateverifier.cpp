#include "updateverifier.h"

#include "shelltrace.h"
#include "updatecrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

// The compiled-in key lives in a static library: its resource is registered on first use.
static void initUpdateKeyResource()
{
    Q_INIT_RESOURCE(updatekey);
}

const QString UpdateVerifier::manifestName = QStringLiteral("update.manifest");
const QString UpdateVerifier::signatureName = QStringLiteral("update.manifest.sig");

namespace {

constexpr qint64 MaxManifestSize = 1 << 20;
constexpr qint64 MaxSignatureSize = 4096;

QByteArray &keyOverride()
{
    static QByteArray pem;
    return pem;
}

// The whole file when it is a plain file (or a link to one) of at most maxSize bytes; a null array otherwise.
// A FIFO or a device on the disk is never opened: it could block the reading or never end.
QByteArray readSmallFile(const QString &path, qint64 maxSize)
{
    QFile file;
    if (!UpdateCrypto::openPlainFile(file, path) || file.size() > maxSize)
        return QByteArray();
    QByteArray content = file.readAll();
    if (content.isNull())
        content = QByteArray(""); // an empty file is still there
    return content;
}

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// name -> lowercase hex SHA-256; false when any line is malformed or a name repeats.
bool parseManifest(const QByteArray &text, QHash<QString, QByteArray> *hashes)
{
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.size() < 67 || line.mid(64, 2) != "  ")
            return false;
        const QByteArray hash = line.left(64);
        const auto isLowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
        if (!std::all_of(hash.cbegin(), hash.cend(), isLowerHex))
            return false;
        const QString name = QString::fromUtf8(line.mid(66));
        if (!isBareName(name) || hashes->contains(name))
            return false;
        hashes->insert(name, hash);
    }
    return true;
}

UpdateVerifier::Result outcome(UpdateVerifier::Outcome value, const QString &file = QString())
{
    UpdateVerifier::Result result;
    result.outcome = value;
    result.file = file;
    return result;
}

} // namespace

UpdateVerifier::Result UpdateVerifier::verifyManifest(
    const QString &folder, const QStringList &files, QHash<QString, QByteArray> *hashes)
{
    const QDir dir(folder);
    const QByteArray manifest = readSmallFile(dir.filePath(manifestName), MaxManifestSize);
    const QByteArray signature = readSmallFile(dir.filePath(signatureName), MaxSignatureSize);
    if (manifest.isNull() || signature.isNull() || !UpdateCrypto::verifyEd25519(publicKey(), manifest, signature)) {
        qCDebug(lcShell) << "update refused: no valid signature on" << dir.filePath(manifestName);
        return outcome(NoValidSignature);
    }

    // The manifest is checked from the bytes whose signature was checked, never read again.
    QHash<QString, QByteArray> listed;
    if (!parseManifest(manifest, &listed))
        return outcome(FileFailed, manifestName);
    for (const QString &name : files) {
        if (!listed.contains(name))
            return outcome(FileFailed, name);
    }
    QStringList names = listed.keys();
    names.sort();
    for (const QString &name : qAsConst(names)) {
        if (!QFileInfo(dir.filePath(name)).isFile())
            return outcome(FileFailed, name);
    }
    *hashes = listed;
    return outcome(Verified);
}

QByteArray UpdateVerifier::publicKey()
{
    if (!keyOverride().isEmpty())
        return keyOverride();
    static const QByteArray builtIn = [] {
        initUpdateKeyResource();
        QFile file(QStringLiteral(":/update/update-public.pem"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return builtIn;
}

void UpdateVerifier::setPublicKey(const QByteArray &pem)
{
    keyOverride() = pem;
}
