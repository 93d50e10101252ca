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

void Show_Refusal(const QString& text)
{
    Msg_Box(text, Ui::YesNo, QStringLiteral("確認"));
}

bool Refused_As_Own_Target(const QString& input, const QString& target)
{
    if (!Same_File(input, target))
        return false;
    Show_Refusal(Refusal_OwnTarget());
    Err_Log(Err_Message(Err::BadFileName, Refusal_OwnTarget(), input + QStringLiteral(" -> ") + target));
    return true;
}
