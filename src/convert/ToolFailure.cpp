#include "convert/ToolFailure.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"

#include <QFileInfo>

namespace {

// Enough for Ghostscript's error line and the start of its stack dump.
constexpr qsizetype kWordsShown = 500;

QString printed(const ProgramRun& run)
{
    return (QString::fromLocal8Bit(run.standardError) + u' ' + QString::fromLocal8Bit(run.standardOutput)).simplified();
}

// What the report's box says of a tool that failed: what failed and what to
// do, in one sentence; the tool's words go behind the details button.
ToolOutcome toldInASentence(const ToolOutcome& outcome)
{
    if (!outcome.details.isEmpty())
        return outcome;
    QString sentence;
    switch (outcome.number) {
    case Err::ToolFailed:
        sentence = QStringLiteral("変換できませんでした。元の文書を確かめてから、もう一度実行してください。");
        break;
    case Err::FileNotFound:
        sentence = QStringLiteral("変換プログラムを起動できません。インストールされているか確かめてください。");
        break;
    case Err::DiskFull:
        sentence = QStringLiteral(
            "ディスクの空きが足りないため変換できませんでした。空きを作ってから、もう一度実行してください。");
        break;
    case Err::DeviceIo:
        sentence = QStringLiteral(
            "出力先に書き込めないため変換できませんでした。出力先を確かめてから、もう一度実行してください。");
        break;
    default:
        return outcome;
    }
    return { outcome.number, sentence, outcome.description };
}

} // namespace

ToolOutcome toolFailure(const QString& words)
{
    QString line = words.simplified();
    if (line.size() > kWordsShown)
        line = line.left(kWordsShown) + QStringLiteral("...");
    return { Err::ToolFailed, line };
}

ToolOutcome runOutcome(const ProgramRun& run)
{
    if (!run.started)
        return { Err::FileNotFound, run.failure };
    if (!run.succeeded()) {
        const QString words = printed(run);
        if (!words.isEmpty())
            return toolFailure(words);
        return toolFailure(
            run.crashed ? QStringLiteral("異常終了") : QStringLiteral("終了コード ") + QString::number(run.exitCode));
    }
    return {};
}

ToolOutcome toolOutcome(const ProgramRun& run, const QString& output)
{
    const ToolOutcome ended = runOutcome(run);
    if (ended.number != 0)
        return ended;
    if (!QFileInfo(output).isFile())
        return toolFailure(QStringLiteral("出力ファイルが作成されませんでした : ") + output + u' ' + printed(run));
    return {};
}

int toolAttempts(const Services& services, const QString& procedure, const std::function<ToolOutcome()>& attempt)
{
    Steps steps(services, procedure);
    // A run the user stopped is not offered again: it is told and logged.
    ToolOutcome stopped;
    steps.handleItself([](int number) { return number == Err::UserInterrupt; });
    steps.runDescribed([&] {
        stopped = attempt();
        return toldInASentence(stopped);
    });
    if (steps.error() == Err::UserInterrupt)
        reportFailure(services, Err::UserInterrupt, stopped.description, procedure);
    return steps.error();
}
