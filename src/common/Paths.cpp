/*
 * Splits and joins path text. Path_Folder is the only routine here that touches the file system,
 * to test whether the path is an existing folder. Path_Split does the main work and Path_Ext takes
 * its extension; pathJoin rebuilds a path from Path_Split's drive and folder fields.
 */
#include "common/Paths.h"

#include "common/FileSystem.h"

#include <QFileInfo>

PathParts Path_Split(const QString& path, int caseOption, QChar sep)
{
    PathParts parts;
    QString rest = path;
    // The drive is taken only in the Windows form: "C:\a\b.txt" gives "C:" and the rest
    // "\a\b.txt".
    if (sep == u'\\' && path.size() >= 2 && path.at(1) == u':') {
        parts.drive = path.left(2);
        rest = path.mid(2);
    }
    // With no separator b is -1, so the folder stays empty and mid(0) makes the whole rest the
    // name. "/x.tar.gz" gives folder "/", base "x.tar", ext "gz".
    const qsizetype b = rest.lastIndexOf(sep);
    if (b == 0)
        parts.folder = QString(sep);
    else if (b > 0)
        parts.folder = rest.left(b);
    const QString name = rest.mid(b + 1);
    // A leading dot is an extension too: ".bashrc" gives an empty base and ext "bashrc".
    const qsizetype d = name.lastIndexOf(u'.');
    if (d < 0) {
        parts.baseName = name;
    } else {
        parts.baseName = name.left(d);
        QString ext = name.mid(d + 1);
        // Only the extension loses trailing blanks; the base name keeps its blanks.
        while (ext.endsWith(u' '))
            ext.chop(1);
        parts.ext = ext;
    }
    if (caseOption == 1)
        parts.ext = parts.ext.toUpper();
    else if (caseOption == 0)
        parts.ext = parts.ext.toLower();
    return parts;
}

QString Path_Ext(const QString& path, int caseOption, QChar sep)
{
    return Path_Split(path, caseOption, sep).ext;
}

QString Path_AddSep(const QString& text, QChar sep)
{
    if (text.isEmpty() || text.back() == sep)
        return text;
    return text + sep;
}

QString Path_FileName(const QString& path, QChar sep)
{
    // Without a separator lastIndexOf answers -1, so the whole path is the name.
    return path.mid(path.lastIndexOf(sep) + 1);
}

QString Path_BaseName(const QString& path, QChar sep)
{
    const QString name = Path_FileName(path, sep);
    const qsizetype d = name.lastIndexOf(u'.');
    return d < 0 ? name : name.left(d);
}

QString Path_Folder(const QString& path, QChar sep)
{
    // Blanks around the path are ignored, as Existdir ignores them; only a
    // folder is its own answer, not a file without an extension.
    const QString trimmed = path.trimmed();
    // Any dot sends even an existing folder to the cut: an existing folder "/tmp/a.d" answers
    // "/tmp". A path without a separator answers "".
    if (!trimmed.contains(u'.') && QFileInfo(trimmed).isDir())
        return trimmed;
    const qsizetype b = trimmed.lastIndexOf(sep);
    return b < 0 ? QString() : trimmed.left(b);
}

QString pathJoin(const QString& drive, const QString& folder, const QString& name, QChar sep)
{
    if (folder.isEmpty())
        return drive + name;
    if (folder == QString(sep))
        return drive + sep + name;
    // "C:", "\dir", "f.txt" joined with '\' give "C:\dir\f.txt".
    return drive + folder + sep + name;
}
