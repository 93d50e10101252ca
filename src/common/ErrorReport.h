#pragma once

#include <QString>
#include <QStringList>

struct Services;

// Reporting of failures: a beep, the box that asks whether the failed step is
// tried again, skipped or abandoned, the last-error record, and a time-stamped
// line in the error log (<output folder or program folder>/<base name>.ERR).

// A failure as the user is told of it: `sentence` says in one or two
// Japanese sentences what failed and what to do; `details` holds what lies
// behind it (a tool's own words, a command), which goes to the error log and
// behind the box's details button, never into the sentence.
struct Failure {
    int number = 0;
    QString sentence;
    QString details;
};

// Answers: 0 nothing reported (number 0) or a locked file (70, no box);
// 1 reported without asking (shown as a passing notice); 3 abort; 4 retry;
// 5 ignore.
// `details` (a tool's words) go to the log line and behind the box's details
// button, never into its text.
int ErrorReport(const Services& services, int number, const QString& description, const QString& procedure,
    bool ask = true, const QString& details = {});
// The same, but the report replaces the last-report file (<base name>.LOG)
// instead of adding to the error log.
int ErrorReport2(
    const Services& services, int number, const QString& description, const QString& procedure, bool ask = true);

// A failure told in the confirmation box (title "確認", OK; its details
// behind the details button) and written to the error log with its number,
// procedure and details.
void reportFailure(const Services& services, const Failure& failure, const QString& procedure);
void reportFailure(const Services& services, int number, const QString& text, const QString& procedure);
// The log text of a failure: errMessage with the details, on one line, after
// " : ".
QString errMessageDetails(
    const Services& services, int number, const QString& description, const QString& procedure, const QString& details);

// The report's log text: "R3817.EXE , procedure , ERR_No = n , description".
QString errMessage(const Services& services, int number, const QString& description, const QString& procedure);
// Appends "yyyy/mm/dd-HH:MM:SS - message" to a log; an empty path is the
// error log, or the first of its fallbacks that takes the line. Answers the
// path used.
QString Err_Log(const Services& services, const QString& message, const QString& logPath = {});
// Writes the message as the whole last-report file; an empty path is the
// default one.
void Err_LastLog(const Services& services, const QString& message, const QString& filePath = {});
// Appends the line and CR LF in code page 932, creating the file
// (openForWriting: never through a final symbolic link); a locked
// file is tried again for a few seconds. False when the line was not written.
bool Log_Line_Add(const QString& path, const QString& line);

// Where the error log and the last-report file are.
QString errLogPath(const Services& services);
// The error log and its fallbacks when it cannot be written: the output
// folder's, the user folder's, the program folder's.
QStringList errLogPaths(const Services& services);
QString errLastLogPath(const Services& services);
