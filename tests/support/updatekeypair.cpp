/*
 * Holds one Ed25519 key made with OpenSSL in the constructor and freed in the destructor.
 * publicKeyPem exports its public half as PEM, and sign makes a one-shot signature. If key
 * generation fails, m_key stays null and both methods return an empty QByteArray.
 */
#include "updatekeypair.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

UpdateKeyPair::UpdateKeyPair()
{
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1)
        EVP_PKEY_keygen(ctx, &m_key);
    EVP_PKEY_CTX_free(ctx);
}

UpdateKeyPair::~UpdateKeyPair()
{
    EVP_PKEY_free(m_key);
}

QByteArray UpdateKeyPair::publicKeyPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (bio && m_key && PEM_write_bio_PUBKEY(bio, m_key) == 1) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // data points into the BIO's own buffer, so it is copied before BIO_free.
        pem = QByteArray(data, int(size));
    }
    BIO_free(bio);
    return pem;
}

QByteArray UpdateKeyPair::sign(const QByteArray &message) const
{
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, so the digest type is null and the message is signed in
    // one EVP_DigestSign call. length goes in as the buffer size and comes back as the signature
    // size.
    const bool ok = ctx && m_key && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key) == 1
        && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
            == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? signature.left(int(length)) : QByteArray();
}
