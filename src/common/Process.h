#pragma once

#include "platform/Processes.h"

#include <QStringList>

struct Services;

// Starting outside programs through the installed Processes port. A child
// always receives an argument vector; no shell is involved. A wait ends as
// soon as the child does; pending events run meanwhile, so windows stay
// responsive while a program runs. Without a port installed nothing starts.

// Runs the program with its arguments on an empty standard input. With
// `wait`, returns once it has ended, with its exit code and output; without,
// leaves it running on its own and returns at once (only `started` and
// `failure` are filled).
//
// A waited program is a child of this one: it ends when this program ends,
// and the end signals stop it first (platform/ChildProcesses.h). A program
// left running on its own (a viewer, the browser) is not tied.
ProgramRun Run_Program(
    const Services& services, const QString& program, const QStringList& arguments, bool wait = true);
// Runs the program and waits for it under the conditions (Processes::run).
ProgramRun Run_Program(
    const Services& services, const QString& program, const QStringList& arguments, const RunConditions& conditions);

// The command as shown in messages and logs: the program and its arguments
// separated by blanks, words holding blanks in double quotes, and the values
// of password options replaced by "****".
QString commandText(const QString& program, const QStringList& arguments);

// The full path of a program: the first existing file of that name in the
// current folder, the program's folder, <root>/<base name>/, <root>/BIN/,
// /usr/local/bin and the PATH entries; "" when there is none. A name holding
// "/" is returned as it is.
QString Search_path(const Services& services, const QString& name);
