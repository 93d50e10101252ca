#pragma once

#include "platform/Processes.h"

// Runs programs with QProcess. A wait sleeps until an event comes (the
// child's end, a timer, the windows' own events, which run meanwhile), so a
// program that runs for minutes leaves the windows alive.
class QtProcesses : public Processes {
public:
    ProgramRun run(const QString& program, const QStringList& arguments, const RunConditions& conditions) override;
    ProgramRun startDetached(const QString& program, const QStringList& arguments) override;
};
