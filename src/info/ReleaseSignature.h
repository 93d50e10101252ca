#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of release files: the signature file holds the
// 64 raw signature bytes over the whole file, as `openssl pkeyutl -sign
// -rawin` writes them (scripts/sign-release).

// Why the signature does not prove that the holder of the key (a PEM public
// key) signed the file: "" when it does, else the reason in a few words for the user.
QString Release_Signature_Problem(
    const QString& filePath, const QString& signaturePath, const QByteArray& publicKeyPem);
