#include "delivery/Delivery.h"

#include "common/DateText.h"
#include "common/Paths.h"
#include "common/Process.h"
#include "common/Runtime.h"
#include "common/Shell.h"
#include "delivery/MailArg.h"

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

} // namespace

void Deliver_File(const ConversionSettings& settings, const QString& path, const QString& name)
{
    switch (settings.Bq_Main) {
    case 0: {
        const QString recipient = settings.Mail_To_Check == 1 ? settings.Mail_To : QString();
        Mail_Program_Run(recipient, name, name, path, QStringLiteral("TRUE"), QString(), QString());
        break;
    }
    case 1: {
        const QString address = Bbs_Entry_Url(settings);
        if (!address.isEmpty())
            Open_Browser(address);
        break;
    }
    default:
        break;
    }
}

void Mail_Program_Run(const QString& recipient, const QString& name, const QString& name2, const QString& path,
    const QString& flag, const QString& reserved1, const QString& reserved2)
{
    const QString argument = Mail_Arg({ path, recipient, name, name2, flag, reserved1, reserved2 });
    QString program = Search_path(QStringLiteral("M5090"));
    if (program.isEmpty())
        program = Path_AddSep(runtime().programFolder) + QStringLiteral("M5090");
    Shell_run_Arg(program, argument, 1, 0);
}

QString Bbs_Entry_Url(const ConversionSettings& settings)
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
