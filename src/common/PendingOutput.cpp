/*
 * Lets a tool write its output into a hidden temporary file beside the target, then moves that
 * file into place: over the target, or to the first free numbered name. A PendingOutput goes
 * reserve, writer, commit. path_ holds the temporary once it is reserved and committed_ the final
 * name; the destructor deletes a temporary that was never committed. Each temporary's name carries
 * the creating pid, so the sweep that every first reserve runs can remove those left by ended
 * processes. Move_As_New and firstFreeName number their candidates the same way, through
 * numberedName.
 */
#include "common/PendingOutput.h"

#include "common/ErrorNumbers.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/NewFiles.h"
#include "common/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral(".r3817-");
// Enough numbered names for any folder a person keeps.
constexpr int kLastNumber = 9999;
constexpr int kReserveAttempts = 100;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

Steps::Failure systemFailure(int errnoValue, const QString& about)
{
    // errno 0 means nothing said why (as when Qt refused a descriptor), and this is reported as a
    // device I/O error.
    const int number = errnoValue != 0 ? errFromErrno(errnoValue) : Err::DeviceIo;
    return { number, errDescription(number) + QStringLiteral(" : ") + about };
}

QString temporaryName()
{
    // Pid 4242 and random value 0xab12 give ".r3817-4242-0000ab12.part".
    return kPrefix + QString::number(::getpid()) + u'-'
        + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') + QStringLiteral(".part");
}

// The name of a target's n-th free candidate: the target itself, then
// "base (n).ext", fitted to the file system's name length.
QString numberedName(const QFileInfo& target, int n)
{
    // Candidate 1 is the target itself, so the first numbered name is "(2)". "report.pdf" with n 3
    // gives "report (3).pdf"; since dot must be above 0, ".profile" gives ".profile (2)".
    if (n == 1)
        return target.absoluteFilePath();
    const QString name = target.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return target.absolutePath() + u'/' + Fit_Name(base, QStringLiteral(" (%1)").arg(n) + extension);
}

// Moves `from` to `to` unless `to` exists; errno tells why not.
bool moveIfFree(const QByteArray& from, const QByteArray& to)
{
    // RENAME_NOREPLACE fails with EEXIST when the name is taken, so no other process can slip in
    // between a check and the move.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only the errors meaning the flag is not supported fall back to a link, and link also fails
    // with EEXIST on a taken name.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without that rename still makes hard links atomically.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// The process a leftover temporary belongs to, 0 when the name is not one.
pid_t ownerOf(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.r3817-([0-9]+)-"));
    const QRegularExpressionMatch match = pattern.match(name);
    // A name that does not match the pattern answers 0.
    return match.hasMatch() ? static_cast<pid_t>(match.captured(1).toLongLong()) : 0;
}

} // namespace

PendingOutput::PendingOutput(QString target, Commit mode, QString avoid)
    : target_(std::move(target))
    , mode_(mode)
    , avoid_(std::move(avoid))
{
}

PendingOutput::~PendingOutput()
{
    // After a commit the temporary has been moved away, so only an uncommitted one is removed.
    if (!path_.isEmpty() && committed_.isEmpty())
        ::unlink(encoded(path_).constData());
}

Steps::Failure PendingOutput::reserve()
{
    if (!path_.isEmpty())
        return {};
    const QString folder = QFileInfo(target_).absolutePath();
    // Sweeping before choosing a name clears what killed runs left in the target's folder.
    sweepPendingOutputs(folder);
    for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
        const QString candidate = folder + u'/' + temporaryName();
        // O_EXCL never reuses an existing file. The descriptor is closed at once because the tool
        // opens the path itself. A name collision tries a new random name; any other error fails
        // at once, and EEXIST is reported after 100 collisions.
        const int fd = openForWriting(candidate, O_EXCL, secret_);
        if (fd >= 0) {
            ::close(fd);
            path_ = candidate;
            return {};
        }
        if (errno != EEXIST)
            return systemFailure(errno, target_);
    }
    return systemFailure(EEXIST, target_);
}

void PendingOutput::retarget(QString target, QString avoid)
{
    target_ = std::move(target);
    avoid_ = std::move(avoid);
}

Steps::Failure PendingOutput::commit()
{
    struct stat written { };
    // lstat makes a symbolic link left at the temporary's name fail the regular-file test; an
    // empty file counts as no output.
    if (path_.isEmpty() || ::lstat(encoded(path_).constData(), &written) != 0 || !S_ISREG(written.st_mode)
        || written.st_size == 0)
        return { Err::ToolFailed, QStringLiteral("出力ファイルが作成されませんでした : ") + target_ };
    // A tool that made the temporary anew made it as its umask said.
    if ((written.st_mode & 077) != 0 && (secret_ || ownerOnlyPlace(target_)))
        ::chmod(encoded(path_).constData(), written.st_mode & 0700);
    // The bytes reach the disk before the name changes.
    if (waitForDisk_ && !syncToDisk(path_))
        return systemFailure(errno, target_);
    // On failure path_ stays and committed_ stays empty, so another commit may retry and the
    // destructor otherwise removes the temporary.
    return mode_ == Commit::Replace ? moveOver() : moveAsNew();
}

Steps::Failure PendingOutput::produce(const std::function<Steps::Failure(const QString& path)>& writer)
{
    Steps::Failure failure = reserve();
    // Each step runs only after the one before answered number 0.
    if (failure.number == 0)
        failure = writer(path_);
    if (failure.number == 0)
        failure = commit();
    return failure;
}

Steps::Failure PendingOutput::moveOver()
{
    // A write-protected target stays, as it would for a tool writing it.
    const QByteArray target = encoded(target_);
    // access checks with the real user: an existing target without write permission fails with
    // errno from access. rename alone needs only the folder's permission.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return systemFailure(errno, target_);
    // The temporary lies in the target's folder, so the rename replaces the target atomically.
    if (::rename(encoded(path_).constData(), target.constData()) != 0)
        return systemFailure(errno, target_);
    committed_ = target_;
    return {};
}

Steps::Failure PendingOutput::moveAsNew()
{
    committed_ = Move_As_New(path_, target_, avoid_);
    if (committed_.isEmpty())
        return systemFailure(errno, target_);
    return {};
}

bool syncToDisk(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool onDisk = fd >= 0 && ::fsync(fd) == 0;
    // errno is saved across close, so the caller sees why open or fsync failed.
    const int syncError = errno;
    if (fd >= 0)
        ::close(fd);
    errno = syncError;
    return onDisk;
}

QString Move_As_New(const QString& source, const QString& target, const QString& avoid)
{
    const QFileInfo wanted(target);
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString candidate = numberedName(wanted, n);
        if (!avoid.isEmpty() && sameFile(candidate, avoid))
            continue;
        if (moveIfFree(encoded(source), encoded(candidate)))
            return candidate;
        // A taken name moves on to the next number and any other error ends the search; if all
        // 9999 names are taken, errno is EEXIST.
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

QString firstFreeName(const QString& target, const QString& avoid)
{
    const QFileInfo wanted(target);
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString candidate = numberedName(wanted, n);
        struct stat existing { };
        // lstat makes a dangling link count as taken, and so does any lstat error other than
        // ENOENT. If every candidate is taken, the target itself is answered.
        if ((avoid.isEmpty() || !sameFile(candidate, avoid)) && ::lstat(encoded(candidate).constData(), &existing) != 0
            && errno == ENOENT)
            return candidate;
    }
    return target;
}

void sweepPendingOutputs(const QString& folder)
{
    const QDir dir(folder);
    const QStringList leftovers
        = dir.entryList({ kPrefix + u'*' }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : leftovers) {
        if (Process_Ended(ownerOf(name)))
            ::unlink(encoded(dir.filePath(name)).constData());
    }
}
