#pragma once

#include <QtGlobal>

class QProcess;

// Children that end with this program. The kernel kills a tied child when
// the program ends, however it ends; the end signals (SIGTERM, SIGINT,
// SIGHUP) first ask the watched children to stop, then end the program.

// Prepares a process before it starts: its child dies with this program, and
// does not run at all when the program has already gone. With `ownGroup`
// it leads a process group of its own, so that it can be stopped with every
// process it starts.
void tieToProgram(QProcess& process, bool ownGroup = false);

// While it lives, the child `pid` is among those the end signals stop.
class WatchedChild {
public:
    explicit WatchedChild(qint64 pid);
    ~WatchedChild();
    WatchedChild(const WatchedChild&) = delete;
    WatchedChild& operator=(const WatchedChild&) = delete;

private:
    int slot_ = -1;
};

// Installs the handlers of the end signals: every watched child receives
// SIGTERM, then the program ends the way the signal ends it by default.
void stopChildrenOnEndSignals();
