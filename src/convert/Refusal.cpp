#include "convert/Refusal.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "platform/Ui.h"

QString Refusal_Exe()
{
    return QStringLiteral("EXEは変換できません");
}

QString Refusal_NoPrinter()
{
    return QStringLiteral("プリンタを指定してください");
}

QString Refusal_OwnTarget()
{
    return QStringLiteral("入力ファイルと同じファイルには出力できません");
}

void Show_Refusal(const Services& services, const QString& text)
{
    Msg_Box(services, text, Ui::YesNo, QStringLiteral("確認"));
}

bool Refused_As_Own_Target(const Services& services, const QString& input, const QString& target)
{
    if (!Same_File(input, target))
        return false;
    Show_Refusal(services, Refusal_OwnTarget());
    Err_Log(services,
        Err_Message(services, Err::BadFileName, Refusal_OwnTarget(), input + QStringLiteral(" -> ") + target));
    return true;
}
