/*
 * Answers the Desktop calls with the freedesktop tools run through the shared process runner, the
 * home trash and the Qt clipboard.
 */
#include "platform/ui/XdgDesktop.h"

#include "platform/HomeTrash.h"
#include "platform/XdgTools.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard* clipboard()
{
    // Null unless the application object is a QGuiApplication, since only then is there a
    // clipboard; reads then give "" and writes are dropped.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

XdgDesktop::XdgDesktop(Processes& processes)
    : processes_(processes)
{
}

int XdgDesktop::open(const QString& target)
{
    return Xdg_Open(processes_, target);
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
    QClipboard* board = clipboard();
    return board ? board->text() : QString();
}

void XdgDesktop::setClipboardText(const QString& text)
{
    if (QClipboard* board = clipboard())
        board->setText(text);
}
