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

QString Startup_Script_Path(const Services& services)
{
    return startupFile(services, QStringLiteral("_Start.sh"));
}

QString Startup_Entry_Path(const Services& services)
{
    return startupFile(services, QStringLiteral("_Start.desktop"));
}

QString Startup_Start_Line(const QString& executable, const QStringList& arguments)
{
    return Shell_Command(executable, arguments) + QStringLiteral(" &");
}

int Startup_Entry_Write(const Services& services, const QString& scriptPath)
{
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + Desktop_Value_Escape(services.exeBaseName + QStringLiteral("_Start")),
        QStringLiteral("Exec=") + Desktop_Value_Escape(Desktop_Exec_Line(QStringLiteral("/bin/sh"), { scriptPath })),
        QStringLiteral("Terminal=false"),
    };
    return Desktop_Entry_Write(Startup_Entry_Path(services), lines);
}
