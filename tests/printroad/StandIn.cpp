/*
 * Builds an executable shell script in one temporary folder and keeps what it records in another.
 * The constructor writes kScript with the record folder's path put in place of the placeholder,
 * and makes the script and its folder readable and runnable by everyone. giveTo hands the record
 * folder to the account the script runs as. endWith and reportAndStay leave control files that the
 * script reads on each run, and recorded, ran and forget read or clear what a run left.
 */
#include "printroad/StandIn.h"

#include "printroad/RoadSupport.h"

#include <QFile>

#include <unistd.h>

namespace {

// Mode 0755.
const QFile::Permissions kEveryoneReadsAndRuns = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Records in the folder @RECORD@; ends with the status found in its file
// "end". With a status in its file "report" it reports that on the session
// agent's status channel once the job is read, and stays (as a window would).
const QByteArray kScript = "#!/bin/sh\n"
                           "r=@RECORD@\n"
                           "tr '\\0' '\\n' < /proc/$$/environ > $r/environment\n"
                           "{ id -u; id -g; id -G; pwd; } > $r/identity\n"
                           "ls /proc/$$/fd > $r/fds\n"
                           "cat > $r/job\n"
                           "report=$(cat $r/report 2>/dev/null)\n"
                           "if [ -n \"$report\" ]; then\n"
                           "  bash -c 'echo \"$1\" >&\"$2\"' - \"$report\" \"$R3817_STATUS_FD\"\n"
                           "  sleep 120\n"
                           "fi\n"
                           "echo converted\n"
                           "echo 'PPD: *DefaultPageSize: Letter'\n"
                           "end=$(cat $r/end 2>/dev/null)\n"
                           "[ \"$end\" = kill ] && kill -KILL $$\n"
                           "exit ${end:-0}\n";

} // namespace

StandIn::StandIn()
{
    // The temporary folder is created private, so without this the account running the script
    // could not reach it.
    QFile::setPermissions(tools_.path(), kEveryoneReadsAndRuns);
    QByteArray script = kScript;
    // The record path is written into the script itself, so records land there whatever the
    // script's working folder or environment.
    writeBytes(program(), script.replace("@RECORD@", record_.path().toUtf8()));
    QFile::setPermissions(program(), kEveryoneReadsAndRuns);
}

void StandIn::giveTo(uid_t uid, gid_t gid) const
{
    // The result of chown is ignored; if it fails, the script cannot write its records and ran
    // stays false.
    [[maybe_unused]] const int ignored = chown(QFile::encodeName(record_.path()).constData(), uid, gid);
}

void StandIn::endWith(const QByteArray& end) const
{
    const QString path = record_.filePath(QStringLiteral("end"));
    writeBytes(path, end);
    // Mode 0644, so the script, running as the account, can read a file the test wrote.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void StandIn::reportAndStay(const QByteArray& status) const
{
    const QString path = record_.filePath(QStringLiteral("report"));
    writeBytes(path, status);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QByteArray StandIn::recorded(const char* name) const
{
    return readBytes(record_.filePath(QString::fromLatin1(name)));
}

bool StandIn::ran() const
{
    // The identity file is written early in each run, so it shows that a run started even if a
    // later step failed.
    return QFile::exists(record_.filePath(QStringLiteral("identity")));
}

void StandIn::forget() const
{
    // The control files end and report are kept, so they still apply to the runs that follow.
    for (const char* name : { "environment", "identity", "fds", "job" })
        QFile::remove(record_.filePath(QString::fromLatin1(name)));
}
