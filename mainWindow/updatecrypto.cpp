/*
 * Opens a path only when it is a regular file, hashes a stream with SHA-256 while optionally
 * copying it, and verifies an Ed25519 signature against a PEM public key, using OpenSSL's EVP
 * interface. A unique_ptr with the matching free function owns each OpenSSL object, so every
 * return path releases it.
 */
#include "updatecrypto.h"

#include <QFile>
#include <QIODevice>

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 1 MiB per read; the same buffer is both hashed and copied.
constexpr qint64 ChunkSize = 1 << 20;
constexpr int Ed25519SignatureSize = 64;

struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};

} // namespace

namespace UpdateCrypto {

bool openPlainFile(QFile &file, const QString &path)
{
    // Something else is not opened at all; what replaces the file between this look and the open is found out
    // on the opened file itself, with no wait for a writer on the way.
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    // Anything but a regular file is refused before it is opened.
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // On success, QFile owns the descriptor through AutoCloseHandle; on any failure it is closed
    // here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QByteArray sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    return sha256Copy(file, nullptr);
}

QByteArray sha256Copy(QIODevice &in, QIODevice *out, CopyFault *fault)
{
    const auto failed = [fault](CopyFault what) {
        if (fault)
            *fault = what;
        return QByteArray();
    };
    if (fault)
        *fault = CopyFault::None;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return failed(CopyFault::Read);
    QByteArray chunk(int(ChunkSize), Qt::Uninitialized);
    for (;;) {
        // A read of 0 ends the stream; a negative one fails with no digest.
        const qint64 n = in.read(chunk.data(), ChunkSize);
        if (n < 0)
            return failed(CopyFault::Read);
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(n)) != 1)
            return failed(CopyFault::Read);
        // Data is hashed before it is written, so a failed write may leave a partial copy in out.
        if (out && out->write(chunk.constData(), n) != n)
            return failed(CopyFault::Write);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return failed(CopyFault::Read);
    // The digest is returned as lowercase hex, 64 characters for SHA-256; every failure returns an
    // empty array with fault set.
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

bool verifyEd25519(const QByteArray &publicKeyPem, const QByteArray &message, const QByteArray &signature)
{
    // Ed25519 signatures are always 64 bytes, so any other size fails before the key is parsed.
    if (publicKeyPem.isEmpty() || signature.size() != Ed25519SignatureSize)
        return false;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()));
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A key of any other type is refused.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so null is passed and the whole message goes to the
    // one-shot EVP_DigestVerify.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
               size_t(message.size()))
        == 1;
}

} // namespace UpdateCrypto
