/*
 * Maps the three special-folder numbers to XDG locations through QStandardPaths. The Startup
 * folder is "autostart" under the generic config location, and other numbers give an empty string.
 */
#include "common/SpecialFolder.h"

#include <QStandardPaths>

QString Special_Folder_Path(int csidl)
{
    switch (csidl) {
    case Csidl_Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case Csidl_Startup:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case Csidl_SendTo:
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    default:
        return {};
    }
}
