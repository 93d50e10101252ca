/*
 * Verifies a detached Ed25519 signature over a message with a PEM public key through OpenSSL's EVP
 * interface. The key is read from memory and must be an Ed25519 key, and the signature must be
 * exactly 64 bytes before the one-shot EVP_DigestVerify runs. The unique_ptr handles free each
 * OpenSSL object on every return path.
 */
#include "info/ReleaseSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

constexpr qsizetype kEd25519SignatureBytes = 64;

using KeyHandle = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using BioHandle = std::unique_ptr<BIO, decltype(&BIO_free)>;
using DigestHandle = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

KeyHandle readPublicKey(const QByteArray& pem)
{
    BioHandle bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    if (!bio)
        return KeyHandle(nullptr, &EVP_PKEY_free);
    // A null key when the PEM does not parse; the caller reports that as not being an Ed25519 key.
    return KeyHandle(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

} // namespace

QString releaseSignatureProblem(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    const KeyHandle key = readPublicKey(publicKeyPem);
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return QStringLiteral("公開鍵が Ed25519 の鍵ではありません");
    if (signature.isEmpty())
        return QStringLiteral("署名がありません");
    if (signature.size() != kEd25519SignatureBytes)
        return QStringLiteral("署名の長さが %1 バイトではありません").arg(kEd25519SignatureBytes);

    const DigestHandle context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes the message itself: no digest is named.
    const bool valid = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
               size_t(message.size()))
            == 1;
    // Any result other than 1 from initialisation or verification, including an OpenSSL error, is
    // reported as a mismatch.
    return valid ? QString() : QStringLiteral("署名がリリース情報と合いません");
}
