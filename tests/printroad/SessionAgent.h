#pragma once

#include "printroad/TestAccount.h"

#include <QProcess>
#include <QString>

#include <memory>

#include <sys/stat.h>

// The session agent as the account's desktop session runs it: in the
// account's runtime folder /run/user/<uid> (made when a login has not made
// it, and then removed again), with a display (offscreen) so that R3817
// believes it can show its window.
class SessionAgent {
public:
    explicit SessionAgent(const TestAccount& account);
    ~SessionAgent();
    SessionAgent(const SessionAgent&) = delete;
    SessionAgent& operator=(const SessionAgent&) = delete;

    // Makes the runtime folder the account's own; false when it cannot.
    bool prepare();
    // Starts an agent as the account; the caller stops it.
    std::unique_ptr<QProcess> start() const;
    // Waits until the agent's socket is there: a new one when `left` is the
    // one a former agent left behind (a new file may reuse its inode).
    bool waitForSocket(const struct stat* left = nullptr) const;
    // The program run by the agent: SIGTERM, and waited for.
    static void stop(QProcess* agent);

    QString runtimeFolder;
    QString socketPath;

private:
    const TestAccount& account_;
    bool madeRuntimeFolder_ = false;
};
