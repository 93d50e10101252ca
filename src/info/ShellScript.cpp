/*
 * Quotes words for sh in single quotes. Each ' inside becomes '\'' so that "it's" gives 'it'\''s',
 * and shellCommand joins quoted words with blanks.
 */
#include "info/ShellScript.h"

QString shellQuote(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString shellCommand(const QString& program, const QStringList& arguments)
{
    QString command = shellQuote(program);
    for (const QString& argument : arguments)
        command += u' ' + shellQuote(argument);
    return command;
}
