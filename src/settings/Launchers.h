#pragma once

#include <QStringList>

struct Services;

// The program's launchers: the "Open With" entry of file managers (the
// counterpart of the Explorer's Send To shortcut) and the desktop icon, both
// freedesktop desktop entries named after the main window's caption.

inline constexpr char16_t kMainWindowCaption[] = u"R3817 TIF PDF Tavrin";

// <applications folder>/<base name>_<caption part>.desktop; the caption part
// is the caption up to a "-" (trimmed), without the base name in upper case,
// up to a "/": "R3817_ TIF PDF Tavrin.desktop".
QString sendToLinkPath(const Services& services);
// <desktop folder>/<base name><"_" + caption part>.desktop, the caption part
// without the base name in upper case and up to a "/".
QString desktopIconPath(const Services& services);

// Writes the "Open With" entry: this program with the chosen file, for the
// types it converts; then refreshes the user's desktop database when the
// tool is installed. Answers 0 or an error number.
int sendToLinkCreate(const Services& services, const QString& path);
// Removes the entry and refreshes the database; false when it is still there.
bool sendToLinkRemove(const Services& services, const QString& path);
// Writes the desktop icon that starts this program with the arguments, and
// marks it trusted where the desktop has gio. Answers 0 or an error number.
int desktopIconCreate(const Services& services, const QString& path, const QStringList& arguments = {});
