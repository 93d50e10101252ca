#include "platform/XdgTools.h"

#include "platform/Desktop.h"
#include "platform/Processes.h"

namespace {

// xdg-open may stay until the application it started ends; an opener still
// running after a short while has done its part.
constexpr int kOpenerSettleSeconds = 3;

// xdg-open's exit codes for a file that does not exist and for no way to
// open it (4: the action failed).
constexpr int kXdgOpenFileNotFound = 2;
constexpr int kXdgOpenNoMethod = 3;

int resultOf(const ProgramRun& run)
{
    if (!run.started)
        return Desktop::NoAssociation;
    if (!run.finished || run.succeeded())
        return Desktop::Opened;
    return !run.crashed && run.exitCode == kXdgOpenFileNotFound ? Desktop::FileNotFound : Desktop::NoAssociation;
}

} // namespace

int xdgOpen(Processes& processes, const QString& target, const std::function<void(int result)>& failedLater)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = kOpenerSettleSeconds;
    conditions.leftRunningPastLimit = true;
    // Without a desktop environment of its own, xdg-open tries browser after
    // browser before it gives up, which outlasts the settle time: its late
    // "no method available" is still told.
    if (failedLater) {
        conditions.endedLater = [failedLater](const ProgramRun& ended) {
            if (!ended.crashed && ended.exitCode == kXdgOpenNoMethod)
                failedLater(Desktop::NoAssociation);
        };
    }
    return resultOf(processes.run(QStringLiteral("xdg-open"), { target }, conditions));
}

QString xdgDefaultApplication(Processes& processes, const QString& mimeType)
{
    const ProgramRun query = processes.run(
        QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), mimeType }, {});
    if (!query.succeeded())
        return {};
    return QString::fromUtf8(query.standardOutput).section(u'\n', 0, 0).trimmed();
}
