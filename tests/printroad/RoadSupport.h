#pragma once

#include "support/Samples.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Programs run by the print-road tests, and the documents they print.

struct Ran {
    int exitCode = -1; // -1: did not start, did not end in time, or crashed
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs a program (never a shell) and waits for it, at most `seconds`.
Ran runProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    const QString& standardInputFile = {}, int seconds = 300);

bool runningAsRoot();
// Runs scripts/install-printer with the arguments (as root), in the C locale.
Ran installPrinter(const QStringList& arguments);
// A CUPS scheduler answers on this machine.
bool schedulerRunning();

// Renders PostScript with Ghostscript's `device` (pdfwrite, png16m...).
bool renderPs(const QString& ps, const QString& output, const QString& device);
bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// The running processes (not ended ones left to be reaped) of the user
// whose program name (as /proc shows it) is one of `names`.
QList<pid_t> processesOf(uid_t uid, const QStringList& names);
// The parent of a running process, 0 when it has ended.
pid_t parentOf(pid_t pid);
