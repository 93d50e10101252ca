#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// A stand-in for R3817: a shell script that records how it was run (its
// environment, user and groups, working folder, open descriptors, and the
// job on its standard input), prints two lines, and ends as told; run by the
// session agent, it may report a status early and stay.
class StandIn {
public:
    StandIn();

    QString program() const { return tools_.filePath(QStringLiteral("R3817")); }
    QString deviceUri() const { return QStringLiteral("r3817:") + program(); }
    // The folder the script lives in (everyone may read it).
    QString folder() const { return tools_.path(); }

    // The record folder becomes the account's, so the script can write it.
    void giveTo(uid_t uid, gid_t gid) const;
    // How the next runs end: an exit status, or "kill" (killed by SIGKILL).
    void endWith(const QByteArray& end) const;
    // How the next runs report to the session agent: `status` as soon as
    // the job is read, then they stay two minutes, as R3817's window does.
    void reportAndStay(const QByteArray& status) const;
    // What the last run recorded: "environment", "identity" (uid, gid,
    // groups, folder one a line), "fds", "job".
    QByteArray recorded(const char* name) const;
    bool ran() const;
    void forget() const;

private:
    QTemporaryDir tools_;
    QTemporaryDir record_;
};
