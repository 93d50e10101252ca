/*
 * Writes freedesktop desktop entries as launchers. CreateShortCut builds the entry lines, escaping
 * the name, Exec line and working folder. desktopEntryWrite writes the lines through QSaveFile, so
 * an old file stays until the new one commits, and then marks the file executable. Each failing
 * stage maps errno to an error number, with that stage's own fixed number when errno gives none.
 */
#include "common/Shortcut.h"

#include "common/DesktopEntry.h"
#include "common/ErrorNumbers.h"
#include "common/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

int fileError(int fallback)
{
    const int number = errFromErrno(errno);
    // A zero errno, meaning no system error to map, falls back to the stage's number.
    return number ? number : fallback;
}

QStringList entryLines(const QString& shortcutPath, const QString& targetProgram, const QStringList& arguments)
{
    return {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + desktopValueEscape(Path_BaseName(shortcutPath)),
        QStringLiteral("Exec=") + desktopValueEscape(desktopExecLine(targetProgram, arguments)),
        QStringLiteral("Path=") + desktopValueEscape(QFileInfo(targetProgram).absolutePath()),
        QStringLiteral("Terminal=false"),
    };
}

} // namespace

int CreateShortCut(const QString& shortcutPath, const QString& targetProgram, const QStringList& arguments, int)
{
    return desktopEntryWrite(shortcutPath, entryLines(shortcutPath, targetProgram, arguments));
}

int desktopEntryWrite(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // errno is cleared before each stage, so the value fileError reads belongs to that stage.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileError(Err::PathNotFound);
    // Lines are joined with line feeds, a final one included, and written as UTF-8.
    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return fileError(Err::DiskFull);
    if (!file.commit())
        return fileError(Err::DeviceIo);
    // File managers start desktop entries on the desktop only when they are executable.
    const QFile::Permissions launcher = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // 0755 after the commit; failing to set it answers PathFileAccess although the file is already
    // written.
    return QFile::setPermissions(path, launcher) ? 0 : Err::PathFileAccess;
}
