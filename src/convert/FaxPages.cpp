/*
 * The TIFF module from tiffWork does the page copying. This code checks that sources exist and
 * maps failures to error numbers. faxAdd builds the new file in a temporary beside the target and
 * renames it over the target only when complete.
 */
#include "convert/FaxPages.h"

#include "common/ErrorNumbers.h"
#include "common/NewFiles.h"
#include "convert/FormatModules.h"
#include "convert/formats/TiffWork.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

namespace {

// Uses errFromErrno's number for the current errno, and falls back when that is 0. Callers zero
// errno before the step, so a stale value is not reported.
int fileError(int fallback)
{
    const int number = errFromErrno(errno);
    return number ? number : fallback;
}

Steps::Failure failureWith(int number, const QString& path)
{
    return { number, errDescription(number) + QStringLiteral(" : ") + path };
}

bool copyFile(const QString& from, QFile& to)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return to.flush();
}

} // namespace

Steps::Failure faxJoin(const QStringList& sources, const QString& output)
{
    for (const QString& source : sources) {
        if (!QFileInfo(source).isFile())
            return failureWith(Err::FileNotFound, source);
    }
    QString missing;
    TiffWork* tiff = tiffWork(missing);
    if (!tiff)
        return { Err::FileNotFound, missing };
    const qsizetype failed = tiff->copyPages(sources, output, false);
    // A failed index below sources.size() names that source; any higher index names the output.
    // For example, with two sources a failure at 2 points at output.
    if (failed >= 0)
        return failureWith(Err::DeviceIo, failed < sources.size() ? sources[failed] : output);
    return {};
}

int faxAdd(const QString& target, const QString& source)
{
    if (!QFileInfo(source).isFile())
        return Err::FileNotFound;
    QString missing;
    TiffWork* tiff = tiffWork(missing);
    if (!tiff)
        return Err::FileNotFound;

    const QFileInfo targetInfo(target);
    const bool appending = targetInfo.exists();
    // The template is the target's own path plus a random suffix, so the temporary sits in the
    // target's folder for the final rename.
    QTemporaryFile work(targetInfo.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!work.open())
        return fileError(Err::PathNotFound);
    // The old pages are kept byte for byte; the new ones are appended to a copy.
    if (appending && !copyFile(target, work))
        return fileError(Err::DeviceIo);
    work.close();
    if (tiff->copyPages({ source }, work.fileName(), appending) >= 0)
        return Err::DeviceIo;
    // A replaced target keeps its permissions. A new one gets what placePermissions answers for
    // owner read/write and group and other read.
    const QFile::Permissions permissions = appending
        ? targetInfo.permissions()
        : placePermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(work.fileName(), permissions);
    errno = 0;
    if (std::rename(QFile::encodeName(work.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fileError(Err::DeviceIo);
    // Auto-removal is turned off only after the rename succeeds; every earlier return lets the
    // temporary be deleted.
    work.setAutoRemove(false);
    return 0;
}
