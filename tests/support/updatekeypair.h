#ifndef UPDATEKEYPAIR_H
#define UPDATEKEYPAIR_H

#include <QByteArray>

typedef struct evp_pkey_st EVP_PKEY;

// An Ed25519 key pair made at run time, to sign update manifests as the key holder would
// ("openssl pkeyutl -sign -rawin").
class UpdateKeyPair
{
public:
    UpdateKeyPair();
    ~UpdateKeyPair();
    UpdateKeyPair(const UpdateKeyPair &) = delete;
    UpdateKeyPair &operator=(const UpdateKeyPair &) = delete;

    QByteArray publicKeyPem() const;
    // The detached signature (64 raw bytes) of message.
    QByteArray sign(const QByteArray &message) const;

private:
    EVP_PKEY *m_key = nullptr;
};

#endif // UPDATEKEYPAIR_H
