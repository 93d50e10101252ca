#pragma once

#include <QStringList>

struct Services;

// What "【ｽﾀｰﾄｱｯﾌﾟ】" writes in the autostart folder: a shell script that
// starts the program, <base name>_Start.sh, and the autostart entry that
// runs it at login, <base name>_Start.desktop.

QString startupScriptPath(const Services& services);
QString startupEntryPath(const Services& services);
// The script's line that starts the program with the arguments and goes on.
QString startupStartLine(const QString& executable, const QStringList& arguments);
// Writes the autostart entry that runs the script. Answers 0 or an error number.
int startupEntryWrite(const Services& services, const QString& scriptPath);
