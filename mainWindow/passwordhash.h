#ifndef PASSWORDHASH_H
#define PASSWORDHASH_H

#include <QByteArray>
#include <QString>

// Salted one-way hashes of passwords (PBKDF2-HMAC-SHA256) kept as one text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
namespace PasswordHash {

// More would keep every log-in waiting for minutes: a stored hash that asks for more is damaged.
constexpr int MaxIterations = 1000000;

// A new hash of password with a fresh random salt.
QString hash(const QString &password);
// True when stored is a well-formed hash text (anything else is taken as a plain password).
bool isHash(const QString &stored);
// True when password matches stored: by its hash when stored is a hash, else by plain comparison. A hash that asks
// for more than MaxIterations is damaged: it matches nothing and is reported once.
bool matches(const QString &password, const QString &stored);
// PBKDF2-HMAC-SHA256 with one 32-byte output block.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);

} // namespace PasswordHash

#endif // PASSWORDHASH_H
