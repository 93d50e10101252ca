/*
 * Creates files and folders so that anything made inside the login user's folder tree gets
 * owner-only modes whatever the umask, and refuses to create anything through a folder reached by
 * another user's symbolic link. The path helpers make a path absolute and clean, find its nearest
 * existing ancestor and resolve links only in that existing part. This lets a path that does not
 * exist yet still be tested against the user's folder. openForWriting and makeFolders each check
 * foreignLinkFolder first, then let ownerOnlyPlace pick the mode; openFileForWriting wraps
 * openForWriting's descriptor in a QFile.
 */
#include "common/NewFiles.h"

#include "common/KrvRoot.h"
#include "platform/UnixSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

QByteArray encoded(const QString& path)
{
    // POSIX calls need the local 8-bit form of the name, not the QString.
    return QFile::encodeName(path);
}

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString parentOf(const QString& clean)
{
    return QFileInfo(clean).absolutePath();
}

// The nearest of the path and its parents that exists (a dangling link does
// not count).
QString nearestExisting(const QString& clean)
{
    QString at = clean;
    while (!QFileInfo::exists(at)) {
        const QString up = parentOf(at);
        // At the root the parent is the path itself, so the climb stops there and cannot loop.
        if (up == at)
            break;
        at = up;
    }
    return at;
}

// The path with its existing part's links resolved.
QString resolved(const QString& clean)
{
    const QString existing = nearestExisting(clean);
    const QString real = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath answers "" when it cannot resolve; the path is then compared as it was
    // written.
    if (real.isEmpty())
        return clean;
    // Only the existing part can be canonicalised, so the missing tail is appended again:
    // "/home/u/ln/new/a.txt", with "/home/u/ln" linking to "/data/x", gives "/data/x/new/a.txt".
    return QDir::cleanPath(real + clean.mid(existing.size()));
}

bool inside(const QString& path, const QString& folder)
{
    // The added '/' keeps "/home/ab" from counting as inside "/home/a".
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

bool ownerOnlyPlace(const QString& path)
{
    const QString part = cleanAbsolute(krvUserFolder(UnixSession().loginName()));
    const QString clean = cleanAbsolute(path);
    // The literal test and the resolved test each count, so a path reached through a link into the
    // user's part is private, as is one inside a user folder that is itself a link.
    return inside(clean, part) || inside(resolved(clean), resolved(part));
}

QFileDevice::Permissions placePermissions(const QString& path, QFileDevice::Permissions wanted)
{
    if (!ownerOnlyPlace(path))
        return wanted;
    // Group and other bits are dropped: ReadOwner|WriteOwner|ReadGroup|ReadOther becomes
    // ReadOwner|WriteOwner.
    return wanted & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool foreignLinkFolder(const QString& folder)
{
    const QString existing = nearestExisting(cleanAbsolute(folder));
    const QString real = QFileInfo(existing).canonicalFilePath();
    struct stat owner { };
    // real == existing means no link lies on the way; a failing stat also answers false. stat
    // follows the link, so the owner of the link's target is the one judged.
    if (real.isEmpty() || real == existing || ::stat(encoded(real).constData(), &owner) != 0)
        return false;
    return owner.st_uid != ::geteuid() && owner.st_uid != 0;
}

int openForWriting(const QString& path, int flags, bool secret)
{
    // Only the folder that will hold the file is checked, not the file name.
    if (foreignLinkFolder(parentOf(cleanAbsolute(path)))) {
        errno = ELOOP;
        return -1;
    }
    const bool privateFile = secret || ownerOnlyPlace(path);
    const mode_t mode = privateFile ? kOwnerOnlyFile : 0666;
    const QByteArray name = encoded(path);
    // The caller's O_EXCL is stripped so that the create attempt and the reopen differ only by
    // O_CREAT|O_EXCL. O_NOFOLLOW makes a final symbolic link fail with ELOOP.
    const int common = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (flags & ~O_EXCL);
    // Created here, or opened as it is: only a file made now gets the mode.
    // The umask may have taken the owner's bits of a private file as well,
    // never added anyone else's, so they are given back afterwards.
    int fd = ::open(name.constData(), common | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
        if (privateFile)
            ::fchmod(fd, mode);
        return fd;
    }
    // With the caller's O_EXCL an existing file is a failure, and errno stays EEXIST; without it
    // the file is reopened as it is, keeping its mode.
    if (errno != EEXIST || (flags & O_EXCL))
        return -1;
    return ::open(name.constData(), common);
}

bool openFileForWriting(QFile& file, const QString& path, int flags)
{
    const int fd = openForWriting(path, flags);
    if (fd < 0)
        return false;
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (flags & O_APPEND)
        mode |= QIODevice::Append;
    // AutoCloseHandle gives the descriptor to the QFile. When Qt refuses it, it is closed here and
    // errno 0 tells the caller why.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    errno = 0;
    return false;
}

bool makeFolders(const QString& path)
{
    const QString clean = cleanAbsolute(path);
    const QString existing = nearestExisting(clean);
    // An existing path succeeds only as a folder; errno is EEXIST either way.
    if (existing == clean) {
        errno = EEXIST;
        return QFileInfo(clean).isDir();
    }
    if (foreignLinkFolder(existing)) {
        errno = ELOOP;
        return false;
    }
    QStringList missing;
    // The folders are gathered from the deepest one up and prepended, so they are made from the
    // top down: existing "/a" and clean "/a/b/c" give "/a/b", then "/a/b/c".
    for (QString at = clean; at != existing; at = parentOf(at))
        missing.prepend(at);
    for (const QString& folder : std::as_const(missing)) {
        const bool privateFolder = ownerOnlyPlace(folder);
        const QByteArray name = encoded(folder);
        if (::mkdir(name.constData(), privateFolder ? kOwnerOnlyFolder : 0777) != 0) {
            // A folder made meanwhile by someone else counts as made, and it keeps its mode.
            if (errno != EEXIST || !QFileInfo(folder).isDir())
                return false;
            continue;
        }
        if (privateFolder)
            ::chmod(name.constData(), kOwnerOnlyFolder);
    }
    return true;
}
