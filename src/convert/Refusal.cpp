#include "convert/Refusal.h"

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

void Show_Refusal(const QString& text)
{
    Msg_Box(text, Ui::YesNo, QStringLiteral("確認"));
}
