/*
 * Copies files singly or by wildcard pattern and reports failures through Steps objects, with
 * handlers that may show their own notices. File_cpy lists the matching names with File_List and
 * maps each one to a target with TargetNames. In mode "D" it skips targets that are not older, and
 * it runs copyOne inside a Steps for each file. copyOne deletes the destination and then copies
 * the bytes, both through one Steps that uses treatedByCopy2. After a handled permission failure
 * it retries once outside Steps and hands that retry's failure back in `untrapped` for File_cpy's
 * step. File_Move_Retry builds a move from File_cpy_Always, Existfile and File_del.
 */
#include "common/FileCopy.h"

#include "common/ErrorNumbers.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/Services.h"
#include "common/Steps.h"
#include "common/Wait.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

const QString kCannotDelete = QStringLiteral("[ファイルを削除できません]");
const QString kLocked = QStringLiteral("[ファイルがロック／書込禁止]");
const QString kCopy2 = QStringLiteral("File_cpy2");
// One read and one write per block: a 150 KiB file takes reads of 64, 64 and 22 KiB, then a fourth
// read answering 0 ends the loop.
constexpr qsizetype kBlockSize = 64 * 1024;

std::filesystem::path fsPath(const QString& path)
{
    // encodeName gives the local 8-bit file-name bytes, so std::filesystem sees the same name that
    // QFile opens.
    return QFile::encodeName(path).toStdString();
}

int errorNumber(int errnoValue, int fallback)
{
    const int number = errFromErrno(errnoValue);
    // When errFromErrno answers 0 (an errno it does not map, or errno left at 0), the caller's
    // fallback number is used instead.
    return number ? number : fallback;
}

void appendLog(const ProgressLog& log, const QString& source, const QString& destination)
{
    // An empty std::function tests false, so no line is built or sent.
    if (log)
        log(source + QStringLiteral(" ---> ") + destination + QStringLiteral("\r\n"));
}

// Deletes the destination when a file of that name is there.
int removeExisting(const QString& destination)
{
    // Existfile answering 0 or -1 (test failed) both skip the deletion and count as success.
    if (Existfile(destination) != 1)
        return 0;
    std::error_code error;
    // The error_code overload turns a failed removal into a value instead of an exception.
    std::filesystem::remove(fsPath(destination), error);
    return error ? errorNumber(error.value(), Err::PathFileAccess) : 0;
}

// Copies the bytes block by block, so that each failing call's errno tells
// what went wrong (a full disk shows as such, not as a short copy). The time
// stamp is set before the permissions, while the copy is still writable.
int copyContents(const QString& source, const QString& destination)
{
    QFile in(source);
    // errno is cleared before each call so a failure that sets nothing falls back to the given
    // number rather than a stale errno.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return errorNumber(errno, Err::FileNotFound);
    QFile out;
    if (!openFileForWriting(out, destination, O_TRUNC)) {
        // The source is open, so a missing piece is the destination's folder.
        return errno == ENOENT ? Err::PathNotFound : errorNumber(errno, Err::PathFileAccess);
    }
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        // read answers -1 on a failure and 0 at end of file.
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            return errorNumber(errno, Err::DeviceIo);
        if (got == 0)
            break;
        errno = 0;
        // Any short write counts as a failure; when errno maps to nothing it is reported as
        // DiskFull.
        if (out.write(block.constData(), got) != got)
            return errorNumber(errno, Err::DiskFull);
    }
    // Closing writes out any buffered bytes first; a later write would move the modification time
    // after it had been stamped.
    out.close();
    // A stamp that cannot be carried over does not undo the copy.
    File_Time_Copy(source, destination);
    // The source's permissions are read through `in`, which is still open.
    QFile::setPermissions(destination, placePermissions(destination, in.permissions()));
    return 0;
}

// Copies the source over the destination when the source is there.
int copyExisting(const QString& source, const QString& destination)
{
    // A missing source answers 0 without touching the destination, which copyOne has already
    // deleted by then.
    return Existfile(source) == 1 ? copyContents(source, destination) : 0;
}

bool treatedByCopy2(int number)
{
    // The handler given to copyOne's Steps: it answers true for exactly the four numbers that
    // copyOne's switch later reports itself.
    return number == Err::DiskFull || number == Err::PermissionDenied || number == Err::PathFileAccess
        || number == Err::PathNotFound;
}

QString copy2Message(const Services& services, const QString& firstLine, const QString& destination)
{
    // Three parts separated by CR LF: "Err_no:" plus the first line, then exe name / title /
    // File_cpy2, then the destination.
    return QStringLiteral("Err_no:") + firstLine + QStringLiteral("\r\n") + services.exeBaseName + QStringLiteral(" /")
        + services.title + QStringLiteral(" /") + kCopy2 + QStringLiteral("\r\n") + destination;
}

// File_cpy2. After a locked destination, the failure of the last, untrapped
// attempt is handed back in `untrapped` (0 when none) for File_cpy to deal with.
int copyOne(
    const Services& services, const QString& source, const QString& destination, const ProgressLog& log, int& untrapped)
{
    // Reset first so the same-file return and every normal return hand back 0.
    untrapped = 0;
    // Deleting the destination first would delete the only copy.
    if (sameFile(source, destination)) {
        // The same-file case is logged as a copy, although nothing is written.
        appendLog(log, source, destination);
        return 0;
    }
    Steps steps(services, kCopy2 + QStringLiteral(" : ") + source + QStringLiteral(" -> ") + destination);
    steps.handleItself(treatedByCopy2);
    // `reason` names the step that failed and is used only in the PermissionDenied notice: the
    // deletion text until removal succeeds, then the lock text for the copy.
    QString reason = kCannotDelete;
    bool goOn = steps.run([&] { return removeExisting(destination); });
    if (goOn) {
        reason = kLocked;
        goOn = steps.run([&] { return copyExisting(source, destination); });
    }
    if (goOn) {
        appendLog(log, source, destination);
        return 0;
    }

    const int number = steps.error();
    // Other numbers go back unchanged and without a notice from here.
    if (!treatedByCopy2(number))
        return number;
    switch (number) {
    case Err::DiskFull:
        msgNotice(services,
            copy2Message(services, QString::number(number) + QStringLiteral("ディスクの空きがありません"), destination),
            5, true);
        break;
    case Err::PermissionDenied:
        msgNotice(services, copy2Message(services, QString::number(number) + reason, destination), 5, true);
        // After the notice, deletion and copy are tried once more outside Steps; a failure goes
        // into `untrapped`, and success is only logged while the first number is still answered.
        untrapped = removeExisting(destination);
        if (!untrapped)
            untrapped = copyExisting(source, destination);
        if (!untrapped)
            appendLog(log, source, destination);
        break;
    default:
        msgNotice(services,
            copy2Message(services, QString::number(number) + u' ' + errDescription(number), destination), 5, true);
        break;
    }
    return number;
}

// Where one listed file goes: the destination's folder, and its name and
// extension unless they are "*" or empty, with the source's prefix before
// "*" replaced by the destination's.
class TargetNames {
public:
    TargetNames(const QString& sourcePattern, const QString& destination)
        : source_(Path_Split(sourcePattern))
        , destination_(Path_Split(destination))
    {
        const qsizetype sourceStar = source_.baseName.indexOf(u'*');
        const qsizetype destinationStar = destination_.baseName.indexOf(u'*');
        // Substitution needs a "*" after at least one character in both names, so a leading "*"
        // (index 0) never substitutes.
        substitute_ = sourceStar >= 1 && destinationStar >= 1;
        if (substitute_) {
            // Example: source "ab*.txt", destination "cd*.txt" give prefixes "ab" and "cd".
            sourcePrefix_ = source_.baseName.left(sourceStar);
            destinationPrefix_ = destination_.baseName.left(destinationStar);
        }
    }

    QString sourcePath(const QString& name) const { return pathJoin(source_.drive, source_.folder, name); }

    QString destinationPath(const QString& sourcePath) const
    {
        const PathParts own = Path_Split(sourcePath);
        QString name = own.baseName;
        if (substitute_) {
            const qsizetype at = name.indexOf(sourcePrefix_);
            // Only the first occurrence is replaced; with prefixes "ab"/"cd", "ab12" becomes
            // "cd12", and a name without "ab" stays as it is.
            if (at >= 0)
                name.replace(at, sourcePrefix_.size(), destinationPrefix_);
        } else if (!isOpen(destination_.baseName)) {
            name = destination_.baseName;
        }
        // An extension of "*" or "" keeps the source's; tracing "ab12.txt" to "cd*.txt" gives name
        // "cd12", extension "txt", so "cd12.txt".
        const QString ext = isOpen(destination_.ext) ? own.ext : destination_.ext;
        if (!ext.isEmpty())
            name += u'.' + ext;
        return pathJoin(destination_.drive, destination_.folder, name);
    }

private:
    static bool isOpen(const QString& part) { return part.isEmpty() || part == QStringLiteral("*"); }

    PathParts source_;
    PathParts destination_;
    bool substitute_ = false;
    QString sourcePrefix_;
    QString destinationPrefix_;
};

bool isNewer(const QString& source, const QString& destination)
{
    // Strictly later only, so equal stamps count as not newer; File_cpy calls this only when the
    // target exists.
    return QFileInfo(source).lastModified() > QFileInfo(destination).lastModified();
}

// File_cpy's own messages; a beep for every failure.
bool treatedByFileCpy(const Services& services, int number, const QString& target)
{
    // The beep comes before the number is classified, so numbers left to Steps beep too.
    if (services.ui)
        services.ui->beep();
    if (number == Err::PermissionDenied || number == Err::PathFileAccess) {
        msgNotice(services,
            services.exeBaseName + u'/' + services.title + QStringLiteral("/File_cpy/Err:") + QString::number(number)
                + QStringLiteral(" ﾌｧｲﾙﾛｯｸ／書込禁止\r\n/") + target,
            5, true);
        return true;
    }
    if (number == Err::DiskFull) {
        msgNotice(services,
            QStringLiteral("Err:") + QString::number(number) + QStringLiteral("ディスク容量不足! ")
                + services.exeBaseName + QStringLiteral("-File_cpy//") + target,
            5, true);
        return true;
    }
    // false leaves every other number to Steps.
    return false;
}

} // namespace

int File_cpy(const Services& services, const QString& sourcePattern, const QString& destination, const QString& mode,
    const ProgressLog& log)
{
    QStringList names;
    // No match, or a listing that failed, copies nothing and answers 0.
    if (File_List(services, names, sourcePattern) == 0)
        return 0;
    const TargetNames targets(sourcePattern, destination);
    // Any other mode, including "", copies every file.
    const bool newerOnly = mode.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0;

    for (const QString& name : std::as_const(names)) {
        const QString source = targets.sourcePath(name);
        const QString target = targets.destinationPath(source);
        // In mode "D" an existing target is kept unless the source is strictly newer; a missing
        // target is always copied.
        if (newerOnly && Existfile(target) == 1 && !isNewer(source, target))
            continue;
        // Pending events are handled between files; the instance test lets this run without an
        // application object.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();

        Steps steps(services, QStringLiteral("File_cpy") + mode + QStringLiteral(" : ") + target);
        steps.handleItself([&](int number) { return treatedByFileCpy(services, number, target); });
        int result = 0;
        int untrapped = 0;
        // The step's own result is only `untrapped`; copyOne's answer is kept in `result` and
        // checked after the step.
        const bool goOn = steps.run([&] {
            result = copyOne(services, source, target, log, untrapped);
            return untrapped;
        });
        if (!goOn)
            return steps.error();
        // An ignored failure of that last attempt goes on with the next file.
        if (untrapped == 0 && result != 0)
            return result;
    }
    return 0;
}

int File_cpy_Always(
    const Services& services, const QString& sourcePattern, const QString& destination, const ProgressLog& log)
{
    return File_cpy(services, sourcePattern, destination, QString(), log);
}

int File_cpy_Newer(
    const Services& services, const QString& sourcePattern, const QString& destination, const ProgressLog& log)
{
    return File_cpy(services, sourcePattern, destination, QStringLiteral("D"), log);
}

int File_cpy2(const Services& services, const QString& source, const QString& destination, const ProgressLog& log)
{
    int untrapped = 0;
    return copyOne(services, source, destination, log, untrapped);
}

int File_Move_Retry(const Services& services, const QString& source, const QString& destination)
{
    constexpr int attempts = 6;
    // At most six attempts with five one-second waits between them. Success is judged by Existfile
    // of the destination, not by File_cpy_Always's answer.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        File_cpy_Always(services, source, destination);
        if (Existfile(destination) == 1) {
            // The source is deleted only once the destination is seen.
            File_del(services, source);
            return 1;
        }
        if (attempt < attempts)
            Wait_Ms(1000);
    }
    return 0;
}
