#include "platform/XdgTools.h"

#include "platform/Desktop.h"
#include "platform/Processes.h"

namespace {

// xdg-open may stay until the application it started ends; an opener still
// running after a short while has done its part.
constexpr int kOpenerSettleSeconds = 3;

// xdg-open's exit code for a file that does not exist (3: no tool, 4: the
// action failed).
constexpr int kXdgOpenFileNotFound = 2;

} // namespace

int Xdg_Open(Processes& processes, const QString& target)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = kOpenerSettleSeconds;
    conditions.leftRunningPastLimit = true;
    const ProgramRun run = processes.run(QStringLiteral("xdg-open"), { target }, conditions);
    if (!run.started)
        return Desktop::NoAssociation;
    if (!run.finished || run.succeeded())
        return Desktop::Opened;
    return !run.crashed && run.exitCode == kXdgOpenFileNotFound ? Desktop::FileNotFound : Desktop::NoAssociation;
}

QString Xdg_Default_Application(Processes& processes, const QString& mimeType)
{
    const ProgramRun query = processes.run(
        QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType }, {});
    if (!query.succeeded())
        return {};
    return QString::fromUtf8(query.standardOutput).section(u'\n', 0, 0).trimmed();
}
