#ifndef UPDATEVERIFIER_H
#define UPDATEVERIFIER_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Checks the manifest of a software update on the USB disk before any update file is read or used. The disk
// carries a manifest "update.manifest" (one line per file: its SHA-256 in lowercase hex, two blanks, a bare file
// name) and its detached Ed25519 signature "update.manifest.sig" (64 raw bytes), made with the key whose public
// half is compiled into the program. The manifest holds when the signature is valid, every file the update will
// use is listed and every listed file is present. The files' contents are checked against the hashes as they are
// read into their private copies (UpdateStage), so that what is checked is what is installed.
class UpdateVerifier
{
public:
    enum Outcome {
        Verified,
        NoValidSignature, // the manifest or its signature is missing, or the signature does not verify
        FileFailed, // file: the manifest when malformed, or a file that is unlisted or missing
    };
    struct Result
    {
        Outcome outcome = NoValidSignature;
        QString file;
    };

    // folder: the folder holding the update files; files: the names the update will use. When verified, hashes
    // receives the manifest's lowercase hex SHA-256 of every listed name.
    static Result verifyManifest(const QString &folder, const QStringList &files, QHash<QString, QByteArray> *hashes);

    // The PEM public key that updates are checked against: the one compiled into the program unless set.
    static QByteArray publicKey();
    // The one seam for tests: checks against pem from now on; an empty pem restores the compiled-in key.
    static void setPublicKey(const QByteArray &pem);

    static const QString manifestName; // "update.manifest"
    static const QString signatureName; // "update.manifest.sig"

private:
    UpdateVerifier() = delete;
};

#endif // UPDATEVERIFIER_H
