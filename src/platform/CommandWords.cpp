/*
 * Hands the line to QProcess::splitCommand, which does all the splitting.
 */
#include "platform/CommandWords.h"

#include <QProcess>

QStringList commandWords(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}
