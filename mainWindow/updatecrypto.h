#ifndef UPDATECRYPTO_H
#define UPDATECRYPTO_H

#include <QByteArray>
#include <QString>

// The cryptography of the software update, from libcrypto: SHA-256 of a file read in chunks, and the check of a
// detached Ed25519 signature against a PEM public key.
namespace UpdateCrypto {

// The SHA-256 of the file's content in lowercase hex; empty when the file cannot be read.
QByteArray sha256OfFile(const QString &path);

// Whether signature (64 raw bytes) is a valid Ed25519 signature of message by the key in publicKeyPem.
// A key that is not an Ed25519 public key in PEM form verifies nothing.
bool verifyEd25519(const QByteArray &publicKeyPem, const QByteArray &message, const QByteArray &signature);

} // namespace UpdateCrypto

#endif // UPDATECRYPTO_H
