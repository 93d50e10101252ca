#pragma once

#include <QStringList>

struct Services;

// What "【ｽﾀｰﾄｱｯﾌﾟ】" writes in the autostart folder: a shell script that
// starts the program, <base name>_Start.sh, and the autostart entry that
// runs it at login, <base name>_Start.desktop.

QString Startup_Script_Path(const Services& services);
QString Startup_Entry_Path(const Services& services);
// The script's line that starts the program with the arguments and goes on.
QString Startup_Start_Line(const QString& executable, const QStringList& arguments);
// Writes the autostart entry that runs the script. Answers 0 or an error number.
int Startup_Entry_Write(const Services& services, const QString& scriptPath);
