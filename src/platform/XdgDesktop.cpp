#include "platform/XdgDesktop.h"

#include "platform/HomeTrash.h"
#include "platform/XdgTools.h"

XdgDesktop::XdgDesktop(Processes& processes)
    : processes_(processes)
{
}

int XdgDesktop::open(const QString& target, const std::function<void(int result)>& failedLater)
{
    return Xdg_Open(processes_, target, failedLater);
}

QString XdgDesktop::defaultApplication(const QString& mimeType)
{
    return Xdg_Default_Application(processes_, mimeType);
}

bool XdgDesktop::moveToTrash(const QString& path)
{
    return Move_To_Home_Trash(path);
}

QString XdgDesktop::clipboardText()
{
    return QString();
}

void XdgDesktop::setClipboardText(const QString&)
{
}
