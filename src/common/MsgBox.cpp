/*
 * Sends message boxes and timed notices to the services' Ui when one is set, else to a HeadlessUi
 * kept in each function and created on first use; clipboard text comes from the desktop, or is
 * empty without one.
 */
#include "common/MsgBox.h"

#include "common/Services.h"
#include "platform/Desktop.h"
#include "platform/HeadlessUi.h"

int Msg_Box(const Services& services, const QString& message, int buttons, const QString& title)
{
    if (Ui* ui = services.ui)
        return ui->messageBox(message, buttons, title);
    static HeadlessUi headless;
    return headless.messageBox(message, buttons, title);
}

void msgNotice(const Services& services, const QString& message, int seconds, bool topmost)
{
    const QString title = QStringLiteral("確認");
    if (Ui* ui = services.ui) {
        ui->notice(message, title, seconds, topmost);
        return;
    }
    static HeadlessUi headless;
    headless.notice(message, title, seconds, topmost);
}

QString Clip_Get(const Services& services)
{
    Desktop* desktop = services.desktop;
    return desktop ? desktop->clipboardText() : QString();
}
