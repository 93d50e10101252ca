/*
 * Hands each desktop action to a helper: opening and default-application lookups go to the xdg
 * tool functions through the shared process runner, and trashing goes to the home trash.
 */
#include "platform/XdgDesktop.h"

#include "platform/HomeTrash.h"
#include "platform/XdgTools.h"

XdgDesktop::XdgDesktop(Processes& processes)
    : processes_(processes)
{
}

int XdgDesktop::open(const QString& target, const std::function<void(int result)>& failedLater)
{
    // failedLater may be called after this returns, once a lingering xdg-open reports that no
    // method exists.
    return xdgOpen(processes_, target, failedLater);
}

QString XdgDesktop::defaultApplication(const QString& mimeType)
{
    return xdgDefaultApplication(processes_, mimeType);
}

bool XdgDesktop::moveToTrash(const QString& path)
{
    return moveToHomeTrash(path);
}

QString XdgDesktop::clipboardText()
{
    // The clipboard always reads empty here, and written text is dropped.
    return QString();
}

void XdgDesktop::setClipboardText(const QString&)
{
}
