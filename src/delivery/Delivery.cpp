#include "delivery/Delivery.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/ExitCodes.h"
#include "common/Paths.h"
#include "common/Process.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "delivery/MailArg.h"
#include "delivery/MailCompose.h"

#include <QFileInfo>

namespace {

struct BoardPage {
    const char* type;
    const char* page;
    const char* tail; // up to "yyyy_chk="
};

constexpr BoardPage kBoardPages[] = {
    { "BBS", "/BBS_EDIT?", "+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=" },
    { "FAQ", "/FAQ_EDIT?", "+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=" },
    { "MAL", "/MAL_SMTP_EDIT?", "++TOP+NEW+PUP+aaa+++&yyyy_chk=" },
};

const QString kMailProgram = QStringLiteral("M5090");

// The mail program beside this one, else the first one Search_path finds;
// the one beside this program is named when there is none at all.
QString mailProgram(const Services& services)
{
    const QString beside = Path_AddSep(services.exeFolder) + kMailProgram;
    if (QFileInfo(beside).isFile())
        return beside;
    const QString found = Search_path(services, kMailProgram);
    return found.isEmpty() ? beside : found;
}

// What the user is told when the mail program did not hand the mail over.
QString failureOf(const ProgramRun& run)
{
    if (!run.started)
        return QStringLiteral("メールプログラム (M5090) を起動できません。R3817 をインストールし直してください。");
    if (run.stoppedForTime)
        return QStringLiteral("メールソフトが応答しません。メールソフトを確かめてから、もう一度送ってください。");
    if (!run.crashed && run.exitCode == MailExitCode::NoFile)
        return QStringLiteral("送るファイルがありません。変換し直してから送ってください。");
    if (!run.crashed && run.exitCode == MailExitCode::ComposerFailed)
        return QStringLiteral(
            "メールソフトが見つかりません。メールソフトをインストールし、既定のメールソフトに設定してください。");
    return QStringLiteral("メールに渡せませんでした。詳細を確かめてください。");
}

// What lies behind it: the mail program's own words, else how it ended.
QString detailsOf(const ProgramRun& run)
{
    if (!run.started)
        return run.failure;
    const QString said = QString::fromLocal8Bit(run.standardError).trimmed();
    if (!said.isEmpty())
        return said;
    return run.crashed ? QStringLiteral("異常終了") : QStringLiteral("終了コード ") + QString::number(run.exitCode);
}

} // namespace

void Deliver_File(
    const Services& services, const ConversionSettings& settings, const QString& path, const QString& name)
{
    switch (settings.Bq_Main) {
    case 0: {
        const QString recipient = settings.Mail_To_Check == 1 ? settings.Mail_To : QString();
        Mail_Program_Run(services, recipient, name, name, path, QStringLiteral("TRUE"), QString(), QString());
        break;
    }
    case 1: {
        const QString address = bbsEntryUrl(settings);
        if (!address.isEmpty())
            Open_Browser(services, address);
        break;
    }
    default:
        break;
    }
}

void Mail_Program_Run(const Services& services, const QString& recipient, const QString& name, const QString& name2,
    const QString& path, const QString& flag, const QString& reserved1, const QString& reserved2)
{
    const QStringList arguments = { mailArg({ path, recipient, name, name2, flag, reserved1, reserved2 }) };
    const QString program = mailProgram(services);
    // The mail program ends once the composer has opened or failed (see
    // MailCompose.h), so waiting for it brings its failure to the user; the
    // window stays responsive meanwhile.
    RunConditions conditions;
    conditions.timeLimitSeconds = kMailProgramTimeLimitSeconds;
    const ProgramRun run = Run_Program(services, program, arguments, conditions);
    if (run.succeeded())
        return;
    reportFailure(services,
        { run.started ? Err::ToolFailed : Err::FileNotFound,
            QStringLiteral("メールに渡せませんでした : ") + path + u'\n' + failureOf(run), detailsOf(run) },
        QStringLiteral("Mail_Program_Run : ") + commandText(program, arguments));
}

QString bbsEntryUrl(const ConversionSettings& settings)
{
    for (const BoardPage& board : kBoardPages) {
        if (settings.Bbs_Type != QLatin1String(board.type))
            continue;
        QString boardId = settings.Bbs_Id;
        QString year;
        if (boardId.contains(QStringLiteral("_YYYY"), Qt::CaseInsensitive)) {
            year = Date_Text(QStringLiteral("YYYY"));
            boardId = boardId.left(boardId.indexOf(QStringLiteral("YYYY"), 0, Qt::CaseInsensitive)) + year;
        }
        return settings.Bq_Url + QLatin1String(board.page) + QStringLiteral("0+") + boardId + QLatin1String(board.tail)
            + (year.isEmpty() ? u'0' : u'1') + QStringLiteral("&yyyy=") + year;
    }
    return {};
}
