/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 under a random 16-byte salt and 20000 iterations, and
 * writes the result as four fields joined by '$'. matches parses that text back and recomputes the
 * key with the stored salt and count. It compares the key without stopping early. A text that does
 * not parse is compared as a plain password. A count above MaxIterations is refused and reported
 * once for each text.
 */
#include "passwordhash.h"

#include "shelltrace.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
const int Iterations = 20000;
const int SaltBytes = 16;
const int HashBytes = 32; // one SHA-256 block

} // namespace

namespace PasswordHash {

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // This is block index 1, big-endian, as PBKDF2 requires. One block is enough because its 32
    // bytes are the whole output.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray result = u;
    // Each round hashes the previous round's output under the same key and folds it into result by
    // XOR. With fewer than 2 iterations, the first round alone is the result.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result;
}

} // namespace PasswordHash

namespace {

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Every byte is compared before deciding, so the time taken does not show where the first
    // difference lies. Only a length mismatch returns early.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Says once per stored value that it cannot be used.
void reportDamaged(const QString &stored, int iterations)
{
    // Kept for the whole process, so each damaged text warns only once. It grows by one entry for
    // each distinct damaged text.
    static QSet<QString> reported;
    if (reported.contains(stored))
        return;
    reported.insert(stored);
    qCWarning(lcShell) << "a stored password hash is damaged: it asks for" << iterations << "iterations";
}

bool parse(const QString &stored, Parsed &parsed)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // A hash text splits into exactly four fields with the scheme first. A fifth '$' or a
    // different scheme makes it a plain password.
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    parsed.iterations = parts[1].toInt(&ok);
    if (!ok || parsed.iterations < 1)
        return false;
    const auto decode = [](const QString &text, QByteArray &bytes) {
        // Aborting on errors makes an invalid base64 character fail the field instead of being
        // skipped. An empty field fails as well.
        auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bytes = *result;
        return result.decodingStatus == QByteArray::Base64DecodingStatus::Ok && !bytes.isEmpty();
    };
    // The stored hash must be exactly 32 bytes, the size that pbkdf2Sha256 produces.
    return decode(parts[2], parsed.salt) && decode(parts[3], parsed.hash) && parsed.hash.size() == HashBytes;
}

} // namespace

namespace PasswordHash {

QString hash(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    for (char &byte : salt)
        byte = char(QRandomGenerator::system()->bounded(256));
    const QByteArray key = PasswordHash::pbkdf2Sha256(password.toUtf8(), salt, Iterations);
    return Scheme + QLatin1Char('$') + QString::number(Iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool isHash(const QString &stored)
{
    Parsed parsed;
    return parse(stored, parsed);
}

bool matches(const QString &password, const QString &stored)
{
    Parsed parsed;
    if (!parse(stored, parsed))
        return password == stored;
    if (parsed.iterations > MaxIterations) {
        reportDamaged(stored, parsed.iterations);
        return false;
    }
    return equalInConstantTime(
        PasswordHash::pbkdf2Sha256(password.toUtf8(), parsed.salt, parsed.iterations), parsed.hash);
}

} // namespace PasswordHash
