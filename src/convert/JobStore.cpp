#include "convert/JobStore.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Services.h"
#include "convert/JobTitle.h"
#include "convert/PdfJob.h"
#include "convert/PrinterQueue.h"
#include "convert/PsJob.h"
#include "convert/PsJobStart.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

constexpr qsizetype kJobNameLength = 220;
constexpr qsizetype kReconvertExtensionBytes = 3;
const QString kPsJobExtension = QStringLiteral(".PS");

// The name a print job is stored and converted under: the name its title
// gave, dated when asked for, else the program's name. It is cut to fit the
// file system with the widest ending it may be given (the stored job's, the
// format, the three letters of a re-conversion), so that the stored job, the
// result and its re-converted siblings share one base name.
QString jobName(const Services& services, const QString& titleName, int fileDate, const QString& format,
    const QString& storedEnding)
{
    QString name = titleName;
    if (fileDate > 0)
        name = Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' + name;
    if (name.isEmpty())
        name = services.exeBaseName;
    const qsizetype extensionBytes
        = std::max({ kReconvertExtensionBytes, format.toUtf8().size(), storedEnding.toUtf8().size() - 1 });
    const QString room(1 + extensionBytes, u'.');
    return Fit_Name(name.left(kJobNameLength), room).chopped(room.size());
}

// Where a PDF job is stored when a path was asked for: that path with the
// ending of its kind, so that it is never taken for PostScript nor for the
// result.
QString pdfJobPath(const QString& askedFor)
{
    const PathParts parts = Path_Split(askedFor);
    return pathJoin(parts.drive, parts.folder, Fit_Name(parts.baseName, QString::fromLatin1(kPdfJobSuffix)));
}

int writeFailure()
{
    const int number = errFromErrno(errno);
    return number != 0 ? number : Err::DeviceIo;
}

// Copies the rest of `from` through one block of memory, each block handed
// to `put`; false when `put` failed.
bool copyAll(QIODevice& from, const std::function<bool(const char* bytes, qint64 size)>& put)
{
    QByteArray block(kPsJobCopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        if (got <= 0)
            return true;
        if (!put(block.constData(), got))
            return false;
    }
}

// Names a job once it is written: sets the stored job's path and the
// target (in the same folder as the path it was stored under) from the
// written file.
using NameAfterWriting = std::function<void(const QString& written, QString& path, QString& target)>;

// Stores the job as a new file: under `path`, or a numbered name when that is
// taken, and never as `target`, so that no file of the folder is replaced
// and the result cannot overwrite the job. A job named by what it holds is
// named by `nameAfterWriting` before it takes its name. Answers 0 and sets
// `path` to the name used, or the number of a write failure after reporting
// it; a job that could not be stored for a cause that can pass is then kept
// as Ps_Job_Convert says, `kept` naming where.
int storeJob(const Services& services, QIODevice& input, const QByteArray& firstBlock, QString& path, QString& target,
    QString& kept, const NameAfterWriting& nameAfterWriting = {})
{
    const QString folder = QFileInfo(path).absolutePath();
    Dir_Make(folder);
    PendingOutput stored(path, PendingOutput::Commit::AsNew, target);
    QByteArray unwritten = firstBlock;
    Steps::Failure failure = stored.reserve();
    if (failure.number == 0)
        failure = psJobWrite(input, firstBlock, stored.path(), &unwritten);
    if (failure.number == 0 && nameAfterWriting) {
        nameAfterWriting(stored.path(), path, target);
        stored.retarget(path, target);
    }
    // One job, one wait for the disk: the result's. The stored job is not
    // waited for. Until the job has ended, a crash loses nothing: the print
    // queue (or whoever piped the job in) still holds it and sends it again.
    // A crash just after a good job may leave the stored job cut, but the
    // result is whole on the disk; a stored job kept for another try is
    // waited for then (storedJobFailed).
    stored.leaveToWriteBack();
    if (failure.number == 0)
        failure = stored.commit();
    if (failure.number == 0) {
        path = stored.committedPath();
        return 0;
    }
    // The job never took its name: the report names the folder.
    ErrorReport(services, failure.number, errDescription(failure.number) + QStringLiteral(" : ") + folder,
        QStringLiteral("Ps_Job_Convert : ") + folder, false);
    if (jobCanPass(failure.number) && !printJobQueued())
        kept = keepPrintJob(services, input, services.userFolder(), stored.path(), unwritten);
    return failure.number;
}

} // namespace

int storePsJob(const Services& services, QIODevice& input, const PsJobStart& start, const ConversionSettings& settings,
    QString& path, QString& target, QString& kept)
{
    const QString folder = Path_AddSep(settings.Output_Folder);
    const QString name = jobName(services, Title_To_Name(services, psTitleBytes(start.header())), settings.File_Date,
        settings.Format, kPsJobExtension);
    if (path.isEmpty())
        path = folder + name + kPsJobExtension;
    if (target.isEmpty())
        target = folder + name + u'.' + settings.Format;
    return storeJob(services, input, start.bytes, path, target, kept);
}

int storePdfJob(const Services& services, QIODevice& input, const QByteArray& firstBlock,
    const ConversionSettings& settings, const QString& jobTitle, QString& path, QString& target, QString& kept)
{
    const QString folder = Path_AddSep(settings.Output_Folder);
    const QString ending = QString::fromLatin1(kPdfJobSuffix);
    const bool pathAskedFor = !path.isEmpty();
    path = pathAskedFor ? pdfJobPath(path) : folder + ending;
    const auto nameAfterWriting = [&](const QString& written, QString& named, QString& result) {
        const QString ownTitle = pdfTitle(written);
        const QString name = jobName(services, Title_File_Name(ownTitle.isEmpty() ? jobTitle : ownTitle, -1),
            settings.File_Date, settings.Format, ending);
        if (!pathAskedFor)
            named = folder + name + ending;
        if (result.isEmpty())
            result = folder + name + u'.' + settings.Format;
    };
    return storeJob(services, input, firstBlock, path, target, kept, nameAfterWriting);
}

int copyStoredJob(const Services& services, const QString& psPath, PendingOutput& result)
{
    Steps steps(services, QStringLiteral("Ps_Job_Convert : ") + psPath + QStringLiteral(" -> ") + result.target());
    steps.runDescribed([&] {
        return result.produce([&](const QString& path) {
            QFile stored(psPath);
            errno = 0;
            if (!stored.open(QIODevice::ReadOnly)) {
                const int number = writeFailure();
                return Steps::Failure { number, errDescription(number) };
            }
            return psJobWrite(stored, {}, path);
        });
    });
    return steps.error();
}

Steps::Failure psJobWrite(QIODevice& input, const QByteArray& firstBlock, const QString& path, QByteArray* unwritten)
{
    QFile file;
    errno = 0;
    int failure = 0;
    // What a failed write left out: the bytes past those the file holds.
    const auto put = [&](const char* bytes, qint64 size) {
        const qint64 before = file.pos();
        if (file.write(bytes, size) == size)
            return true;
        failure = writeFailure();
        if (unwritten) {
            const qint64 landed = std::clamp<qint64>(file.size() - before, 0, size);
            *unwritten = QByteArray(bytes + landed, size - landed);
        }
        return false;
    };
    if (!openFileForWriting(file, path, O_TRUNC)) {
        failure = errno != 0 ? writeFailure() : Err::PathFileAccess;
        if (unwritten)
            *unwritten = firstBlock;
    } else if (put(firstBlock.constData(), firstBlock.size())) {
        copyAll(input, put);
    }
    return { failure, failure != 0 ? errDescription(failure) : QString() };
}

QString keepPrintJob(const Services& services, QIODevice& input, const QString& folder, const QString& begun,
    const QByteArray& unwritten)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString base = Path_AddSep(folder) + services.exeBaseName + u'-'
        + dateTimeText(QStringLiteral("yyyymmdd-HHMMSS"), QDateTime::currentDateTime()) + u'-'
        + QString::number(QCoreApplication::applicationPid());
    PendingOutput kept(base + kPsJobExtension, PendingOutput::Commit::AsNew);
    Steps::Failure failure = kept.reserve();
    QFile file;
    const auto put = [&](const char* bytes, qint64 size) { return file.write(bytes, size) == size; };
    if (failure.number == 0 && !openFileForWriting(file, kept.path(), O_TRUNC))
        failure.number = errno != 0 ? writeFailure() : Err::PathFileAccess;
    QFile stored(begun);
    if (failure.number == 0 && !begun.isEmpty() && (!stored.open(QIODevice::ReadOnly) || !copyAll(stored, put)))
        failure.number = writeFailure();
    if (failure.number == 0 && (!put(unwritten.constData(), unwritten.size()) || !copyAll(input, put)))
        failure.number = writeFailure();
    file.close();
    if (failure.number == 0 && QFileInfo(kept.path()).size() == 0)
        return {};
    if (failure.number == 0 && isPdfFile(kept.path()))
        kept.retarget(base + QString::fromLatin1(kPdfJobSuffix));
    if (failure.number == 0)
        failure = kept.commit();
    return failure.number == 0 ? kept.committedPath() : QString();
}
