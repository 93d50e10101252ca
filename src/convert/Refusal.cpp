/*
 * Supplies the refusal texts for documents that are not converted and shows them in the
 * confirmation box. refusedAsOwnTarget compares input and target with sameFile; on a match it both
 * shows the refusal and logs it as Err::BadFileName with both paths.
 */
#include "convert/Refusal.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "platform/Ui.h"

QString refusalExe()
{
    return QStringLiteral("EXEは変換できません");
}

QString refusalNoPrinter()
{
    return QStringLiteral("プリンタを指定してください");
}

QString refusalOwnTarget()
{
    return QStringLiteral("入力ファイルと同じファイルには出力できません");
}

void showRefusal(const Services& services, const QString& text)
{
    Msg_Box(services, text, Ui::YesNo, QStringLiteral("確認"));
}

bool refusedAsOwnTarget(const Services& services, const QString& input, const QString& target)
{
    if (!sameFile(input, target))
        return false;
    showRefusal(services, refusalOwnTarget());
    Err_Log(
        services, errMessage(services, Err::BadFileName, refusalOwnTarget(), input + QStringLiteral(" -> ") + target));
    return true;
}
