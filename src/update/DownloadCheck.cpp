/*
 * Decides whether a downloaded installer may be used. Verify compares the length, then the MD5
 * text, then the DSA signature, from the cheapest test to the dearest, and stops at the first
 * failure. An empty key from ShippedPublicKey ends as BadSignature, so a missing key file refuses
 * every download.
 */
#include "update/DownloadCheck.h"

#include "platform/FilesAndFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace DownloadCheck {

namespace {

// A key file is a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxKeyBytes = 64 * 1024;

// These deleters let unique_ptr release the OpenSSL objects on every early return below.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

QByteArray ShippedPublicKey()
{
    const QString folder = Globals::ResourcesFolder();
    if (folder.isEmpty())
        return {};
    QFile file(QDir(folder).filePath(QString::fromUtf16(kPublicKeyFile)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxKeyBytes)
        return {};
    return file.readAll();
}

QString MD5String(const QByteArray& body)
{
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
}

bool SignatureVerifies(const QByteArray& body, const QString& signature, const QByteArray& publicKey)
{
    // Blanks around the signature are dropped, but a bad character inside it fails the decoding
    // and leaves der empty.
    const auto decoded
        = QByteArray::fromBase64Encoding(signature.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray der = decoded ? *decoded : QByteArray();
    if (der.isEmpty() || publicKey.isEmpty() || publicKey.size() > kMaxKeyBytes)
        return false;
    // The BIO reads publicKey's bytes in place without copying them, so they must stay alive and
    // unchanged until the key is parsed. The size limit above keeps the cast to int in range.
    const std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKey.constData(), int(publicKey.size())));
    if (!bio)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_DSA)
        return false;
    // EVP_DigestVerify hashes its input once more, so the signature covers SHA-1 of the body's
    // SHA-1 digest. Passing the body itself would refuse valid signatures.
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha1);
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return false;
    // OpenSSL gives 0 for a mismatch and may give a negative value for other errors, so only 1
    // counts.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(der.constData()), size_t(der.size()),
               reinterpret_cast<const unsigned char*>(digest.constData()), size_t(digest.size()))
        == 1;
}

Result Verify(const QByteArray& body, qint64 expectedLength, const QString& checksum, const QString& signature,
    const QByteArray& publicKey)
{
    if (body.size() != expectedLength)
        return Result::WrongLength;
    // Upper-case digits match too. A checksum of blanks alone is not empty, so it is compared and
    // fails.
    if (!checksum.isEmpty() && MD5String(body).compare(checksum.trimmed(), Qt::CaseInsensitive) != 0)
        return Result::WrongChecksum;
    if (!SignatureVerifies(body, signature, publicKey))
        return Result::BadSignature;
    return Result::Passed;
}

} // namespace DownloadCheck
