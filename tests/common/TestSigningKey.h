#pragma once

// A DSA key pair made for the test run, and signatures made as the appcast format makes them:
// DSA with SHA-1 over the body's 20-byte SHA-1 digest, DER, Base64. No key is kept on disk.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>

class TestSigningKey {
public:
    // One key per process: making DSA parameters takes a moment.
    static const TestSigningKey& Shared()
    {
        static const TestSigningKey key;
        return key;
    }
    TestSigningKey()
    {
        EVP_PKEY_CTX* paramContext = EVP_PKEY_CTX_new_id(EVP_PKEY_DSA, nullptr);
        EVP_PKEY* params = nullptr;
        EVP_PKEY_paramgen_init(paramContext);
        EVP_PKEY_CTX_set_dsa_paramgen_bits(paramContext, 2048);
        EVP_PKEY_paramgen(paramContext, &params);
        EVP_PKEY_CTX* keyContext = EVP_PKEY_CTX_new(params, nullptr);
        EVP_PKEY_keygen_init(keyContext);
        EVP_PKEY_keygen(keyContext, &pKey);
        EVP_PKEY_CTX_free(keyContext);
        EVP_PKEY_free(params);
        EVP_PKEY_CTX_free(paramContext);
    }
    ~TestSigningKey() { EVP_PKEY_free(pKey); }
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    QByteArray PublicKeyPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, pKey);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        const QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

    QString Sign(const QByteArray& body) const
    {
        const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha1);
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        size_t size = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, pKey);
        EVP_DigestSign(
            context, nullptr, &size, reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size()));
        QByteArray signature(qsizetype(size), '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
            reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size()));
        EVP_MD_CTX_free(context);
        signature.truncate(qsizetype(size));
        return QString::fromLatin1(signature.toBase64());
    }

private:
    EVP_PKEY* pKey = nullptr;
};
