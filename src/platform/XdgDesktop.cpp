#include "platform/XdgDesktop.h"

#include <QProcess>

int XdgDesktop::open(const QString& target)
{
    // xdg-open may stay until the application it started ends; an opener
    // still running after a short while has done its part.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QStringLiteral("xdg-open"), { target });
    if (!process->waitForStarted()) {
        delete process;
        return NoAssociation;
    }
    if (!process->waitForFinished(3000))
        return Opened;
    // xdg-open's exit codes: 2 the file does not exist, 3 no tool, 4 the action failed.
    switch (process->exitCode()) {
    case 0:
        return Opened;
    case 2:
        return FileNotFound;
    default:
        return NoAssociation;
    }
}

QString XdgDesktop::clipboardText()
{
    return QString();
}

void XdgDesktop::setClipboardText(const QString&)
{
}
