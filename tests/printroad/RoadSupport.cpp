/*
 * Helpers the print-road tests use to run outside programs and inspect the machine. runProgram is
 * the only place processes are started here; installPrinter and renderPs build on it and judge
 * success by its exitCode. File reads and writes go through writeBytes and readBytes, which
 * processesOf and parentOf also use to read /proc status files. schedulerRunning only opens and
 * closes a connection to the CUPS server.
 */
#include "printroad/RoadSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cups/cups.h>

#include <unistd.h>

Ran runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
    const QString& standardInputFile, int seconds)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // An empty path means no input: the child reads the null device instead of the test's own
    // standard input.
    process.setStandardInputFile(standardInputFile.isEmpty() ? QProcess::nullDevice() : standardInputFile);
    process.start(program, arguments);
    Ran ran;
    // A program that fails to start or outlives the timeout is killed and reaped, and the returned
    // Ran keeps exitCode -1 and no output; seconds 300 waits 300000 ms.
    if (!process.waitForStarted() || !process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return ran;
    }
    // A crash leaves exitCode at -1, so a caller testing for 0 sees a failure.
    if (process.exitStatus() == QProcess::NormalExit)
        ran.exitCode = process.exitCode();
    ran.standardOutput = process.readAllStandardOutput();
    ran.standardError = process.readAllStandardError();
    return ran;
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

Ran installPrinter(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale makes the script's output independent of the caller's locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return runProgram(QStringLiteral(R3817_SOURCE "/scripts/install-printer"), arguments, environment);
}

bool schedulerRunning()
{
    // One attempt with a 5000 ms timeout; success shows only that something answers on the
    // configured server and port.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

bool renderPs(const QString& ps, const QString& output, const QString& device)
{
    const Ran gs = runProgram(QStringLiteral("gs"),
        { QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
            QStringLiteral("-sDEVICE=") + device, QStringLiteral("-sOutputFile=") + output, ps });
    // Both the exit status and the file are checked, so an exit 0 that produced no file still
    // fails.
    return gs.exitCode == 0 && QFile::exists(output);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open and a short write both return false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file yields an empty array, which looks the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<pid_t> processesOf(uid_t uid, const QStringList& names)
{
    QList<pid_t> found;
    // Multiline lets ^ match the start of the Uid line, whose first number is the real uid.
    const QRegularExpression realUid(QStringLiteral("^Uid:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        // Non-numeric entries such as self are skipped.
        if (!isPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        const QString name = QString::fromUtf8(readBytes(folder + QStringLiteral("/comm"))).trimmed();
        const QString status = QString::fromUtf8(readBytes(folder + QStringLiteral("/status")));
        const QRegularExpressionMatch owner = realUid.match(status);
        // Zombies (state Z) are left out even when name and uid match.
        const bool ended = status.contains(QStringLiteral("\nState:\tZ"));
        if (names.contains(name) && owner.hasMatch() && owner.captured(1).toUInt() == uid && !ended)
            found << pid;
    }
    return found;
}

pid_t parentOf(pid_t pid)
{
    const QByteArray status = readBytes(QStringLiteral("/proc/%1/status").arg(pid));
    const QRegularExpressionMatch parent
        = QRegularExpression(QStringLiteral("^PPid:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(status));
    // A process that has gone has no status file, so the read is empty, nothing matches and 0 is
    // returned.
    return parent.hasMatch() ? parent.captured(1).toInt() : 0;
}
