#pragma once

// The R3817 executable run as a process without a display, the way scripts
// and the printer backend run it, for a user registered under a root folder
// of its own.

#include "common/Services.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class R3817Program : public ::testing::Test {
public:
    static QByteArray readAll(const QString& path);

protected:
    struct Ended {
        int exitCode = -1; // -1 when the process did not end by itself
        QString standardOutput;
        QString standardError;
    };

    R3817Program();

    // For the settings and identity routines the tests call: no windows, no
    // folders of a context.
    const Services services {};

    // Starts the program with `standardInput` as its standard input, or,
    // without one, a pipe the test may write. `shellSetup`: shell commands
    // run first in the process that becomes R3817 (limits, signal
    // dispositions).
    std::unique_ptr<QProcess> launch(
        const QStringList& arguments, const QString& standardInput = {}, const QString& shellSetup = {}) const;

    // Waits for the process to end; a pipe on its standard input is closed
    // first, so that nothing written is an empty input.
    static Ended ended(QProcess& process);

    Ended run(const QStringList& arguments, const QString& standardInput = {}, const QString& shellSetup = {}) const;

    // A small file system of its own: a tmpfs of `sizeKiB` mounted over
    // `folder` in a private mount namespace, holding a copy of the folder
    // `seed` and a filler that leaves about `roomKiB` free. After the run
    // what it holds, the filler left out, is copied into `snapshot`.
    struct SmallDisk {
        QString folder;
        QString seed;
        QString snapshot;
        int sizeKiB = 200;
        int roomKiB = 0;
    };
    // Runs the program with its files on the small disk; nothing when no
    // mount namespace can be made (that takes root).
    std::optional<Ended> runOnSmallDisk(
        const SmallDisk& disk, const QStringList& arguments, const QString& standardInput = {}) const;

    // Writes `bytes` to `name` (a path in the root folder, or an absolute
    // path), making its folder; answers the file's path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    // The program's error log in `folder`, decoded.
    static QString errorLog(const QString& folder);

    QTemporaryDir root;
    const QString userFolder;
    const QString outputFolder;
    // Merged into the program's environment.
    QProcessEnvironment extraEnvironment;
};
