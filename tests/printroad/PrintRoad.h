#pragma once

#include "printroad/RoadSupport.h"
#include "printroad/TestAccount.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fixture for tests that print for real: skipped unless it runs as root
// with a CUPS scheduler. Each test gets its own output printer (a queue with
// our backend, installed by scripts/install-printer and deleted afterwards),
// the test account with a fresh output folder and settings naming that
// queue, and a work folder everyone may read.
class PrintRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the work folder.
    QString workFile(const QString& name, const QByteArray& bytes) const;
    // Runs a program as the user (runuser), without a display.
    Ran asUser(const TestAccount& user, const QString& program, const QStringList& arguments) const;
    // Prints `file` to the queue as the user (the test account unless
    // named) with `lp -t title` and the further options; the job id, or -1
    // when lp refused it.
    int lp(const QString& file, const QString& title) const { return lpAs(account, file, title); }
    int lpAs(const TestAccount& user, const QString& file, const QString& title, const QStringList& options = {}) const;
    // Makes another queue (one that prints nowhere) the user's default
    // printer; both are undone afterwards.
    void setOtherDefault(const TestAccount& user);
    // Waits (generously, or `seconds`) until the queue has no active job.
    bool waitUntilIdle(int seconds = 300) const;
    // Waits (generously) until the job is in the state (IPP's number), or
    // for any state from 7 on (finished one way or another) when none given.
    bool waitForJob(int jobId, int state = 0) const;
    // Waits (generously) until the job is held or finished one way or another.
    bool waitUntilHeldOrDone(int jobId) const;
    // The queue's jobs as the user sees them: `lpstat -l` run as them.
    QString jobListAs(const TestAccount& user) const;
    // The job's state: 9 completed, 7 cancelled, 8 aborted (IPP's numbers).
    int jobState(int jobId) const;
    // Runs a CUPS command on the queue (cupsdisable, cupsenable...).
    void onQueue(const QString& command) const;
    // The files of the output folder, sorted.
    QStringList outputFiles() const;

    QString queue;
    QString otherQueue;
    TestAccount account;
    QTemporaryDir work;

private:
    QStringList lpoptionsFiles_;
};

// The print road for two users: `peer`, the second local account
// "r3817peer", ready for the queue as `account` is.
class TwoAccountRoad : public PrintRoad {
protected:
    void SetUp() override;

    TestAccount peer;
};
