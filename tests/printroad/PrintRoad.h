#pragma once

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
    // Prints `file` as the test account with `lp -t title`; the job id, or
    // -1 when lp refused it.
    int lp(const QString& file, const QString& title) const;
    // Waits (generously) until the queue has no active job.
    bool waitUntilIdle() const;
    // The job's state: 9 completed, 7 cancelled, 8 aborted (IPP's numbers).
    int jobState(int jobId) const;
    // Runs a CUPS command on the queue (cupsdisable, cupsenable...).
    void onQueue(const QString& command) const;
    // The files of the output folder, sorted.
    QStringList outputFiles() const;

    QString queue;
    TestAccount account;
    QTemporaryDir work;
};
