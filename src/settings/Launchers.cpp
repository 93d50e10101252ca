/*
 * Creates and removes the two desktop entries that start the program: one in the send-to folder
 * that takes a file of the converted MIME types, and one on the desktop made by CreateShortCut.
 * Both names come from the main window's caption. After a change to a send-to entry the folder's
 * desktop database is refreshed when update-desktop-database is on the path, and a new desktop
 * icon is marked trusted when gio is found.
 */
#include "settings/Launchers.h"

#include "common/DesktopEntry.h"
#include "common/Paths.h"
#include "common/Process.h"
#include "common/Services.h"
#include "common/Shortcut.h"
#include "common/SpecialFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// What the program converts: PostScript and PDF directly, office documents,
// images and text through its printer.
const QStringList kConvertedTypes = {
    QStringLiteral("application/postscript"),
    QStringLiteral("application/pdf"),
    QStringLiteral("application/msword"),
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
    QStringLiteral("application/vnd.ms-excel"),
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
    QStringLiteral("application/vnd.oasis.opendocument.text"),
    QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
    QStringLiteral("application/rtf"),
    QStringLiteral("image/tiff"),
    QStringLiteral("image/jpeg"),
    QStringLiteral("image/png"),
    QStringLiteral("image/gif"),
    QStringLiteral("image/bmp"),
    QStringLiteral("text/plain"),
};

QString withoutBaseName(const Services& services, QString caption)
{
    // Only the upper-case form of the base name is removed, each time it occurs.
    return caption.remove(services.exeBaseName.toUpper(), Qt::CaseSensitive);
}

QString upToSlash(const QString& text)
{
    return text.section(u'/', 0, 0);
}

QString program()
{
    return QCoreApplication::applicationFilePath();
}

void refreshDesktopDatabase(const Services& services, const QString& folder)
{
    const QString tool = Search_path(services, QStringLiteral("update-desktop-database"));
    // Without the tool the refresh is skipped without notice.
    if (!tool.isEmpty())
        Run_Program(services, tool, { folder });
}

} // namespace

QString sendToLinkPath(const Services& services)
{
    // With base name "conv" and caption "CONVprint/A - B": before the dash "CONVprint/A", without
    // "CONV" "print/A", up to the slash "print", giving "<send-to folder>/conv_print.desktop".
    QString part = QString::fromUtf16(kMainWindowCaption);
    if (part.contains(u'-'))
        part = part.section(u'-', 0, 0).trimmed();
    part = upToSlash(withoutBaseName(services, part));
    return Special_Folder_Path(Csidl_SendTo) + u'/' + services.exeBaseName + u'_' + part + QStringLiteral(".desktop");
}

QString desktopIconPath(const Services& services)
{
    QString part = upToSlash(withoutBaseName(services, QString::fromUtf16(kMainWindowCaption)));
    // An empty part leaves just the base name, as in "conv.desktop", with no dangling underscore.
    if (!part.isEmpty())
        part.prepend(u'_');
    return Special_Folder_Path(Csidl_Desktop) + u'/' + services.exeBaseName + part + QStringLiteral(".desktop");
}

int sendToLinkCreate(const Services& services, const QString& path)
{
    // The " %f" stays outside the escaping so the entry keeps its file field code; the MIME list
    // ends with ";" as desktop entry lists do.
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + desktopValueEscape(Path_BaseName(path)),
        QStringLiteral("Exec=") + desktopValueEscape(desktopExecLine(program(), {})) + QStringLiteral(" %f"),
        QStringLiteral("MimeType=") + kConvertedTypes.join(u';') + u';',
        QStringLiteral("Terminal=false"),
    };
    const int written = desktopEntryWrite(path, lines);
    if (written == 0)
        refreshDesktopDatabase(services, QFileInfo(path).absolutePath());
    return written;
}

bool sendToLinkRemove(const Services& services, const QString& path)
{
    QFile::remove(path);
    refreshDesktopDatabase(services, QFileInfo(path).absolutePath());
    // The removal's own result is ignored: success means the file is gone, so an entry that never
    // existed counts as removed.
    return !QFileInfo::exists(path);
}

int desktopIconCreate(const Services& services, const QString& path, const QStringList& arguments)
{
    const int written = CreateShortCut(path, program(), arguments, 1);
    const QString gio = Search_path(services, QStringLiteral("gio"));
    if (written == 0 && !gio.isEmpty())
        Run_Program(services, gio,
            { QStringLiteral("set"), path, QStringLiteral("metadata::trusted"), QStringLiteral("true") });
    return written;
}
