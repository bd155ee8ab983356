#ifndef UPDATEVERIFIER_H
#define UPDATEVERIFIER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Checks a software update on the USB disk before anything of it is written or run. The disk carries a manifest
// "update.manifest" (one line per file: its SHA-256 in lowercase hex, two blanks, a bare file name) and its
// detached Ed25519 signature "update.manifest.sig" (64 raw bytes), made with the key whose public half is
// compiled into the program. The update is verified when the signature is valid, every file the update will use
// is listed with a matching hash, every listed file is present, and every archive unpacks only inside its folder.
class UpdateVerifier
{
public:
    enum Outcome {
        Verified,
        NoValidSignature, // the manifest or its signature is missing, or the signature does not verify
        FileFailed, // file: a file that is unlisted, missing, changed or an archive that leaves its folder
    };
    struct Result
    {
        Outcome outcome = NoValidSignature;
        QString file;
    };

    // folder: the folder holding the update files; files: the names the update will use; archives: those of
    // them that will be unpacked.
    static Result verify(const QString &folder, const QStringList &files, const QStringList &archives);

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
