#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The outcome of one run of a program.
struct ProgramRun {
    bool started = false; // the program could be started
    bool finished = false; // it was waited for and has ended
    bool crashed = false; // it ended by a signal
    int exitCode = -1; // valid when finished and not crashed
    QByteArray standardOutput; // what it printed, when waited for
    QByteArray standardError;
    QString failure; // why it could not be started
    bool stoppedForTime = false; // it outlasted its time limit and was stopped
    bool stoppedOnRequest = false; // its watcher asked it to stop, and it was stopped

    bool succeeded() const { return finished && !crashed && exitCode == 0 && !stoppedForTime && !stoppedOnRequest; }
};

// Follows a waited run as it goes: sees its standard output as it comes, is
// called at short intervals, and may ask for the run to be stopped.
class RunWatcher {
public:
    virtual ~RunWatcher() = default;

    // A piece of standard output as it came (a line may be cut anywhere).
    virtual void output(const QByteArray& piece) = 0;
    // Called every few tenths of a second while the program runs.
    virtual void tick() = 0;
    virtual bool stopRequested() = 0;
};

// The conditions a waited run is held to.
struct RunConditions {
    int timeLimitSeconds = 0; // past it the program is stopped; 0: no limit
    // Past the time limit the program is left running on its own instead of
    // being stopped: it is then not tied to this program, and the run says it
    // started but did not finish (a viewer or mail composer that stays open).
    bool leftRunningPastLimit = false;
    // For a program left running: called with how it ended once it ends
    // (its exit and what it printed), from the event loop.
    std::function<void(const ProgramRun& ended)> endedLater;
    // TMPDIR, TEMP and TMP name a fresh folder of the run's own (owner only),
    // removed with everything in it when the program has ended.
    bool privateTemporaryFolder = false;
    QStringList hiddenVariables; // environment variables the program does not inherit
    // Written to the program's standard input, which is then closed; empty:
    // the program reads an empty standard input. Secrets go this way, never
    // on a command line.
    QByteArray standardInput;
    // Follows the run; the program then runs in a process group of its own,
    // which is stopped as a whole (SIGTERM, then SIGKILL) once the watcher
    // asks. Not together with leftRunningPastLimit.
    RunWatcher* watcher = nullptr;
};

// Starting outside programs. A child always receives an argument vector and
// a standard input that holds only what the run conditions give it; no shell
// is involved.
class Processes {
public:
    virtual ~Processes() = default;

    // Runs the program and waits for it under the conditions, letting pending
    // events run meanwhile. A waited program is a child of this one: it ends
    // when this program ends (unless left running past its limit). Past the
    // time limit it receives SIGTERM, and SIGKILL when it has not ended a
    // moment later; the run then says it was stopped for time.
    virtual ProgramRun run(const QString& program, const QStringList& arguments, const RunConditions& conditions) = 0;
    // Starts the program on its own, not tied to this one, and returns at
    // once: only `started` and `failure` are filled.
    virtual ProgramRun startDetached(const QString& program, const QStringList& arguments) = 0;
};

// True when no process of that number runs any more (a leftover of a run
// that was killed may then be removed).
bool Process_Ended(qint64 pid);
