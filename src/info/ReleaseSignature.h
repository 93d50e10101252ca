#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of releases: the signature is the 64 raw
// signature bytes over the whole signed file, as `openssl pkeyutl -sign
// -rawin` writes them (scripts/sign-release).

// Why `signature` does not prove that the holder of the key (a PEM public
// key) signed `message`: "" when it does, else the reason in a few words for
// the user.
QString releaseSignatureProblem(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKeyPem);
