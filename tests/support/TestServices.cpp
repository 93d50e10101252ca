/*
 * Points the fixture's Services at the scripted Ui, Desktop and Printers, the real process runner
 * and session, and the test's folders. The temporary folder serves as program and executable
 * folder. Helpers write and read files inside it.
 */
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestServices::TestServices()
{
    services.ui = &ui;
    services.desktop = &desktop;
    services.printers = &printers;
    services.processes = &processes;
    services.session = &session;
    services.exeBaseName = QStringLiteral("R3817");
    services.programFolder = dir.path();
    services.exeFolder = dir.path();
    services.folders = &folders;
}

QString TestServices::path(const QString& name) const
{
    return dir.filePath(name);
}

QString TestServices::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString full = path(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A file that cannot be opened or is only partly written fails the test, but the caller still
    // gets the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}

QByteArray TestServices::readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
