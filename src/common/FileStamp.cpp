/*
 * Reads and sets modification times as date and time texts in fixed formats, and computes MD5 and
 * SHA-256 digests. Failures become error numbers mapped from errno, with a fallback for each call.
 */
#include "common/FileStamp.h"

#include "common/ErrorNumbers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kTimeForm = QStringLiteral("HH:mm:ss.zzz");

int lastError(int fallback)
{
    // errFromErrno answering 0 means no mapping (or errno left at 0), so the fallback is used.
    const int number = errFromErrno(errno);
    return number ? number : fallback;
}

} // namespace

FileDateTime File_DateTime_Get(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { Err::FileNotFound, {}, {} };
    const QDateTime stamp = info.lastModified();
    return { 0, stamp.toString(kDateForm), stamp.toString(kTimeForm) };
}

int File_DateTime_Set(const QString& path, const QString& dateField, const QString& timeField)
{
    // Both texts must parse in exactly these formats; otherwise the stamp is invalid and nothing
    // is opened.
    const QDateTime stamp(QDate::fromString(dateField, kDateForm), QTime::fromString(timeField, kTimeForm));
    if (!stamp.isValid())
        return Err::InvalidCall;
    QFile file(path);
    errno = 0;
    // setFileTime needs an open file, so the file is opened read-only just for it.
    if (!file.open(QIODevice::ReadOnly))
        return lastError(Err::FileNotFound);
    return file.setFileTime(stamp, QFileDevice::FileModificationTime) ? 0 : lastError(Err::PathFileAccess);
}

int md5File(const QString& path, QString& digest)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return lastError(Err::FileNotFound);
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the device to its end and answers false when reading fails.
    if (!hash.addData(&file))
        return lastError(Err::DeviceIo);
    digest = QString::fromLatin1(hash.result().toHex());
    return 0;
}

QString fileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Every failure, whether opening or reading, collapses to "" with no error number.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}
