#pragma once

#include <QStringList>

struct Services;

// The terminal programs tried, first found first: the Debian alternative,
// the user's $TERMINAL, then the usual desktops' own.
QStringList terminalCandidates();
// Opens a terminal in `folder`: an empty folder is the output folder, when
// there is one. With `waitFlag` 1 returns once the terminal has ended.
// Answers false when no terminal could be started.
bool Open_Command_Prompt(const Services& services, int waitFlag, QString folder);
