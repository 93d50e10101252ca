/*
 * Reads and writes the system clipboard's text through Qt's application clipboard.
 */
#include "platform/ui/SessionDesktop.h"

#include <QClipboard>
#include <QGuiApplication>

QString SessionDesktop::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SessionDesktop::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
