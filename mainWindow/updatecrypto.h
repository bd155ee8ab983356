#ifndef UPDATECRYPTO_H
#define UPDATECRYPTO_H

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

// The cryptography of the software update, from libcrypto: SHA-256 of a file or stream read in chunks (optionally
// copied while it is read), and the check of a detached Ed25519 signature against a PEM public key; and the safe
// opening of the files it reads from a disk.
namespace UpdateCrypto {

// Opens file on path for reading (unbuffered) when it is a plain file, or a link to one, as it is opened: a disk
// may show another kind of file than when it was looked at. A FIFO is not waited on, a device is never read.
bool openPlainFile(QFile &file, const QString &path);

// The SHA-256 of the file's content in lowercase hex; empty when the file cannot be read.
QByteArray sha256OfFile(const QString &path);

enum class CopyFault { None, Read, Write };

// Reads in to its end in chunks and returns the SHA-256 of what was read in lowercase hex. With out, every chunk
// is written to out as it is read, so that out receives exactly the bytes hashed. Empty, with fault (when not
// null) telling which side failed, when a read fails or out does not take a chunk whole.
QByteArray sha256Copy(QIODevice &in, QIODevice *out, CopyFault *fault = nullptr);

// Whether signature (64 raw bytes) is a valid Ed25519 signature of message by the key in publicKeyPem.
// A key that is not an Ed25519 public key in PEM form verifies nothing.
bool verifyEd25519(const QByteArray &publicKeyPem, const QByteArray &message, const QByteArray &signature);

} // namespace UpdateCrypto

#endif // UPDATECRYPTO_H
