/*
 * Parses a release manifest of key=value lines and checks a downloaded file against it.
 * releaseManifestProblem splits the text at LF, refuses malformed lines and repeated keys,
 * requires the four known keys and validates each value. The out-parameter is written only when
 * every check passes. releaseFileProblem then compares the file's size and SHA-256 with the
 * manifest's. Other keys are collected but never read.
 */
#include "info/ReleaseManifest.h"

#include "common/FileStamp.h"
#include "common/Versions.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

const QString kProgram = QStringLiteral("program");
const QString kVersion = QStringLiteral("version");
const QString kSize = QStringLiteral("size");
const QString kSha256 = QStringLiteral("sha256");

bool matchesWhole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

} // namespace

QString releaseManifestProblem(const QByteArray& text, const QString& program, ReleaseManifest& manifest)
{
    // The text must end with LF, so a manifest cut short by the download cap is refused. Chopping
    // that LF before the split turns "a=1\nb=2\n" into two lines; an empty line anywhere else has
    // no '=' and is refused.
    if (text.size() > kLargestManifest || !text.endsWith('\n'))
        return QStringLiteral("リリース情報が途中で切れているか、大きすぎます");
    QHash<QString, QString> values;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        // A missing '=' gives -1 and a line starting with '=' has an empty key; both are refused.
        if (equals <= 0)
            return QStringLiteral("リリース情報に読めない行があります");
        const QString key = QString::fromUtf8(line.left(equals));
        if (values.contains(key))
            return QStringLiteral("リリース情報に「%1」が二度あります").arg(key);
        values.insert(key, QString::fromUtf8(line.mid(equals + 1)));
    }
    for (const QString& key : { kProgram, kVersion, kSize, kSha256 }) {
        if (!values.contains(key))
            return QStringLiteral("リリース情報に「%1」がありません").arg(key);
    }

    ReleaseManifest read;
    read.program = values.value(kProgram);
    read.version = values.value(kVersion);
    const QString size = values.value(kSize);
    // The digest is lowered before the pattern check, so an upper-case digest passes the check and
    // is compared in lower case.
    read.sha256 = values.value(kSha256).toLower();
    if (read.program != program)
        return QStringLiteral("別のプログラム (%1) のリリース情報です").arg(read.program);
    if (!versionValid(read.version))
        return QStringLiteral("バージョン「%1」が正しくありません").arg(read.version);
    // At most 15 digits, so toLongLong cannot overflow qint64.
    if (!matchesWhole(QStringLiteral("[0-9]{1,15}"), size))
        return QStringLiteral("サイズ「%1」が正しくありません").arg(size);
    if (!matchesWhole(QStringLiteral("[0-9a-f]{64}"), read.sha256))
        return QStringLiteral("SHA-256「%1」が正しくありません").arg(read.sha256);
    read.size = size.toLongLong();
    manifest = read;
    return {};
}

QString releaseFileProblem(const QString& path, const ReleaseManifest& manifest)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("ファイルがありません");
    if (file.size() != manifest.size)
        return QStringLiteral("サイズが %1 バイトで、リリース情報の %2 バイトと違います")
            .arg(file.size())
            .arg(manifest.size);
    const QString digest = fileSha256(path);
    if (digest.isEmpty())
        return QStringLiteral("ファイルが読めません");
    if (digest != manifest.sha256)
        return QStringLiteral("SHA-256 がリリース情報と違います");
    return {};
}
