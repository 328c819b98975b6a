#pragma once

// The checks a downloaded installer passes before it is saved: its length, its MD5 digest when
// the appcast gives one, and always its DSA signature, made as the appcast format makes it: over
// the 20-byte SHA-1 digest of the body, in DER, Base64 in the appcast.

#include <QByteArray>
#include <QString>

namespace DownloadCheck {

enum class Result { Passed, WrongLength, WrongChecksum, BadSignature };

// The public key's file among the resources.
inline constexpr char16_t kPublicKeyFile[] = u"dsa_pub.pem";

// The key shipped with the application, PEM text; empty when it cannot be read.
QByteArray ShippedPublicKey();

// The body's MD5 digest as 32 lower-case hexadecimal digits.
QString MD5String(const QByteArray& body);
// Whether the Base64 signature verifies over the body with the PEM public key; false for an empty
// signature, a key that does not load or any other failure.
bool SignatureVerifies(const QByteArray& body, const QString& signature, const QByteArray& publicKey);

// Every check in order; the first that fails names the result.
Result Verify(const QByteArray& body, qint64 expectedLength, const QString& checksum, const QString& signature,
    const QByteArray& publicKey);

} // namespace DownloadCheck
