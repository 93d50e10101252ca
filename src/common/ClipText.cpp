/*
 * Each step is skipped when its service is absent: without a desktop the clipboard is left as it
 * was, and without a Ui nothing is shown.
 */
#include "common/ClipText.h"

#include "common/Services.h"
#include "platform/Desktop.h"
#include "platform/Ui.h"

void Clip_Text(const Services& services, const QString& text, int waitDelay)
{
    if (services.desktop)
        services.desktop->setClipboardText(text);
    if (waitDelay > 0 && services.ui)
        services.ui->notice(QStringLiteral("clip ") + text, QStringLiteral("確認"), waitDelay, true);
}
