#include "info/ShellScript.h"

QString Shell_Quote(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString Shell_Command(const QString& program, const QStringList& arguments)
{
    QString command = Shell_Quote(program);
    for (const QString& argument : arguments)
        command += u' ' + Shell_Quote(argument);
    return command;
}
