#pragma once

#include <QByteArray>
#include <QString>

// The manifest of a release: a few lines "key=value", each ended by LF,
// that name the program file beside it and its version, as
// scripts/sign-release writes them:
//
//   program=R3817
//   version=1.2.0
//   size=2345678
//   sha256=<the program file's SHA-256, 64 hexadecimal digits>
//
// The release's detached signature covers the manifest, so the version is
// as trustworthy as the program file it describes. Keys of later releases
// that this program does not know are passed over.
struct ReleaseManifest {
    QString program;
    QString version;
    qint64 size = 0;
    QString sha256; // in lower case
};

// No manifest or signature is larger.
inline constexpr qint64 kLargestManifest = 4096;

// Reads the manifest of a release of `program` into `manifest`: "" when it
// is complete and well formed, else the reason in a few words for the user.
QString releaseManifestProblem(const QByteArray& text, const QString& program, ReleaseManifest& manifest);

// Why the file at `path` is not the program file the manifest describes: ""
// when its size and SHA-256 are the manifest's.
QString releaseFileProblem(const QString& path, const ReleaseManifest& manifest);
