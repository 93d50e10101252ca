/*
 * Names and writes the files that start the program from the startup folder: a shell script and a
 * desktop entry, both named after the executable's base name. The entry's Exec runs the script
 * through /bin/sh, and startupStartLine gives the script line that starts the program.
 */
#include "info/StartupFiles.h"

#include "common/DesktopEntry.h"
#include "common/Services.h"
#include "common/Shortcut.h"
#include "common/SpecialFolder.h"
#include "info/ShellScript.h"

namespace {

QString startupFile(const Services& services, const QString& suffix)
{
    return Special_Folder_Path(Csidl_Startup) + u'/' + services.exeBaseName + suffix;
}

} // namespace

QString startupScriptPath(const Services& services)
{
    return startupFile(services, QStringLiteral("_Start.sh"));
}

QString startupEntryPath(const Services& services)
{
    return startupFile(services, QStringLiteral("_Start.desktop"));
}

QString startupStartLine(const QString& executable, const QStringList& arguments)
{
    // The trailing "&" starts the program in the background, so the script goes on without waiting
    // for it.
    return shellCommand(executable, arguments) + QStringLiteral(" &");
}

int startupEntryWrite(const Services& services, const QString& scriptPath)
{
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + desktopValueEscape(services.exeBaseName + QStringLiteral("_Start")),
        QStringLiteral("Exec=") + desktopValueEscape(desktopExecLine(QStringLiteral("/bin/sh"), { scriptPath })),
        QStringLiteral("Terminal=false"),
    };
    return desktopEntryWrite(startupEntryPath(services), lines);
}
