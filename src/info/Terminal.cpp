/*
 * Finds a terminal program and starts it in a chosen folder. terminalCandidates gives the order of
 * names to try, and Open_Command_Prompt takes the first one Search_path resolves. It then switches
 * the process's current folder around the start so that the terminal inherits it.
 */
#include "info/Terminal.h"

#include "common/Process.h"
#include "common/Services.h"

#include <QDir>
#include <QStringList>

QStringList terminalCandidates()
{
    QStringList names = { QStringLiteral("x-terminal-emulator") };
    const QString chosen = qEnvironmentVariable("TERMINAL");
    // $TERMINAL is added only when it is set, so an unset variable adds no empty name to try.
    if (!chosen.isEmpty())
        names << chosen;
    names << QStringLiteral("gnome-terminal") << QStringLiteral("konsole") << QStringLiteral("xfce4-terminal")
          << QStringLiteral("mate-terminal") << QStringLiteral("lxterminal") << QStringLiteral("qterminal")
          << QStringLiteral("xterm");
    return names;
}

bool Open_Command_Prompt(const Services& services, int waitFlag, QString folder)
{
    if (folder.isEmpty())
        folder = services.outputFolder();
    QString terminal;
    for (const QString& name : terminalCandidates()) {
        terminal = Search_path(services, name);
        if (!terminal.isEmpty())
            break;
    }
    if (terminal.isEmpty())
        return false;
    // The terminal starts in the current folder; ours is put back at once.
    const QString remembered = QDir::currentPath();
    // When both the given folder and the output folder are empty, the current folder is left as it
    // is.
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    const ProgramRun run = Run_Program(services, terminal, {}, waitFlag == 1);
    if (!folder.isEmpty())
        QDir::setCurrent(remembered);
    return run.started;
}
