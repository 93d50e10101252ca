/*
 * Answers existence questions and does small file operations on paths and wildcard patterns.
 * matchingFiles is the shared core: it splits the pattern at its last separator, checks the
 * folder, and then either tests one exact name or filters the folder's file entries through
 * wildcardExpression. Existfile, File_max and File_List read its Listing result, and File_max
 * reports an unreadable folder through Steps. File_del goes through File_List for patterns.
 * sameFile compares device and inode, falling back to resolved paths.
 */
#include "common/FileSystem.h"

#include "common/ErrorNumbers.h"
#include "common/FileStamp.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/Steps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

bool hasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Only "*" and "?" are wildcards; every other character, "[" included, stands
// for itself. "*.*" keeps its usual meaning of "every file", dot or not.
QRegularExpression wildcardExpression(const QString& name)
{
    // Translated literally, "*.*" would require a dot, so "README" would not match.
    if (name == QStringLiteral("*.*"))
        return QRegularExpression(QStringLiteral(".*"));
    QString expression;
    for (const QChar c : name) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must match: "a?c" matches "abc" but not "abcd";
    // DotMatchesEverythingOption lets "*" and "?" match newlines in names too.
    return QRegularExpression(
        QRegularExpression::anchoredPattern(expression), QRegularExpression::DotMatchesEverythingOption);
}

enum class Listing { Done, NoFolder, Unreadable };

struct Matches {
    Listing listing = Listing::Done;
    QStringList names;
};

// The names of the files (hidden ones included, folders never) that match the
// last component of the pattern, in name order.
Matches matchingFiles(const QString& pattern)
{
    const qsizetype cut = pattern.lastIndexOf(kPathSep);
    // No separator means the current folder; a separator at index 0 means the root, so "/x*" gives
    // folder "/" and name "x*".
    const QString folder = cut < 0 ? QStringLiteral(".") : cut == 0 ? QString(kPathSep) : pattern.left(cut);
    const QString name = pattern.mid(cut + 1);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return { Listing::NoFolder, {} };
    Matches matches;
    if (!hasWildcard(name)) {
        // An exact name is tested directly without listing, so the folder need not be readable; an
        // empty name matches nothing.
        if (!name.isEmpty() && QFileInfo(pattern).isFile())
            matches.names << name;
        return matches;
    }
    // Only a wildcard needs the listing, so readability is checked only here.
    if (!folderInfo.isReadable())
        return { Listing::Unreadable, {} };
    const QRegularExpression matcher = wildcardExpression(name);
    // Dot-files count, folders and "."/".." never do, and QDir::Name keeps the result in name
    // order.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (matcher.match(entry).hasMatch())
            matches.names << entry;
    }
    return matches;
}

// Deletes a file after giving its owner write permission, the counterpart of
// clearing the read-only attribute.
void removeWritable(const QString& path)
{
    const QFileInfo info(path);
    // A link's permissions are left alone, so its target is not changed; removing it removes the
    // link itself.
    if (!info.isSymLink())
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner);
    QFile::remove(path);
}

} // namespace

int Existfile(const QString& name)
{
    QString unquoted = name;
    unquoted.remove(u'"');
    const QString trimmed = unquoted.trimmed();
    // Quotes are removed anywhere in the name; the trimmed text is used only for these tests, and
    // matching uses the untrimmed name.
    if (trimmed.isEmpty() || trimmed.endsWith(kPathSep) || trimmed.contains(QChar(u'\0')))
        return 0;
    const Matches matches = matchingFiles(unquoted);
    if (matches.listing != Listing::Done)
        return -1;
    return matches.names.isEmpty() ? 0 : 1;
}

int Existdir(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // A name holding NUL counts as a failed test, not as absent.
    if (trimmed.contains(QChar(u'\0')))
        return -1;
    // exists is also true for a plain file of that name.
    return QFileInfo::exists(trimmed) ? 1 : 0;
}

void Dir_Make(const QString& path)
{
    if (Existdir(path) == 1)
        return;
    makeFolders(path.trimmed());
}

qint64 File_Len(const QString& path)
{
    return Existfile(path) == 1 ? QFileInfo(path).size() : 0;
}

void File_Kill(const QString& path)
{
    if (Existfile(path) == 1)
        QFile::remove(path);
}

void File_del(const Services& services, const QString& pathOrPattern)
{
    if (pathOrPattern.isEmpty() || pathOrPattern.endsWith(kPathSep))
        return;
    const PathParts parts = Path_Split(pathOrPattern);
    // A name without extension and without wildcard is treated as one path, and a folder of that
    // name is left alone; every other name goes through File_List.
    if (parts.ext.isEmpty() && !hasWildcard(parts.baseName)) {
        if (!QFileInfo(pathOrPattern).isDir())
            removeWritable(pathOrPattern);
        return;
    }
    QStringList names;
    File_List(services, names, pathOrPattern);
    for (const QString& name : std::as_const(names)) {
        const QString full = pathJoin(parts.drive, parts.folder, name);
        // Each name is checked again just before deletion.
        if (Existfile(full) == 1)
            removeWritable(full);
    }
}

int File_max(const Services& services, const QString& pattern)
{
    QString cleaned = pattern;
    cleaned.remove(QChar(u'\0'));
    int count = 0;
    Steps steps(services, QStringLiteral("File_max : ") + cleaned);
    const bool counted = steps.run([&] {
        const Matches matches = matchingFiles(cleaned);
        // Nothing matches in a folder that is not there.
        if (matches.listing == Listing::Unreadable)
            return Err::PermissionDenied;
        count = int(matches.names.size());
        return 0;
    });
    // -1 only when the step is abandoned.
    return counted ? count : -1;
}

int File_List(const Services& services, QStringList& list, const QString& pattern)
{
    QString cleaned = pattern;
    cleaned.remove(QChar(u'\0'));
    // Counting first reports an unreadable folder once, through File_max's Steps, before the
    // listing is repeated.
    const int count = File_max(services, cleaned);
    if (count <= 0)
        return 0;
    const Matches matches = matchingFiles(cleaned);
    if (matches.listing != Listing::Done || matches.names.isEmpty())
        return 0;
    // The list is capped at the earlier count, in case files appeared between the two listings.
    list = matches.names.mid(0, count);
    return int(list.size());
}

int File_Rename(const QString& source, const QString& destination)
{
    if (source == destination)
        return -1;
    // Existfile answering -1 (test failed) does not stop the rename.
    if (Existfile(source) == 0)
        return 0;
    if (Existfile(destination) == 1)
        QFile::remove(destination);
    // Between file systems QFile::rename copies and deletes the source itself.
    QFile::rename(source, destination);
    return Existfile(destination);
}

int File_Time_Copy(const QString& source, const QString& destination)
{
    const FileDateTime from = File_DateTime_Get(source);
    const FileDateTime to = File_DateTime_Get(destination);
    // The stamps are compared as text to the millisecond; two missing files both give empty texts
    // and so answer -1.
    if (from.date == to.date && from.time == to.time)
        return -1;
    return File_DateTime_Set(destination, from.date, from.time);
}

namespace {

QString resolvedPlace(const QString& path)
{
    const QFileInfo file(path);
    // canonicalFilePath is empty for a missing folder, so the cleaned absolute path is used; the
    // file name itself is never resolved.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder) + u'/' + file.fileName();
}

} // namespace

bool sameFile(const QString& first, const QString& second)
{
    struct stat a { };
    struct stat b { };
    // stat follows links, so a link and its target count as one file.
    if (::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return resolvedPlace(first) == resolvedPlace(second);
}
