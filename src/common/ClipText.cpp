#include "common/ClipText.h"

#include "common/Runtime.h"
#include "platform/Desktop.h"
#include "platform/Ui.h"

void Clip_Text(const QString& text, int waitDelay)
{
    Runtime& rt = runtime();
    if (rt.desktop)
        rt.desktop->setClipboardText(text);
    if (waitDelay > 0 && rt.ui)
        rt.ui->notice(QStringLiteral("clip ") + text, QStringLiteral("確認"), waitDelay, true);
}
