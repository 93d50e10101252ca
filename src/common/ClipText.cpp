#include "common/ClipText.h"

#include "common/Services.h"
#include "platform/Desktop.h"
#include "platform/Ui.h"

void Clip_Text(const Services& services, const QString& text, int waitDelay)
{
    const Services& rt = services;
    if (rt.desktop)
        rt.desktop->setClipboardText(text);
    if (waitDelay > 0 && rt.ui)
        rt.ui->notice(QStringLiteral("clip ") + text, QStringLiteral("確認"), waitDelay, true);
}
