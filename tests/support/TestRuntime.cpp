/*
 * Builds the fixture's Runtime. Its ui, desktop, printers, processes, session and folders point at
 * the fixture's own members, and its program and executable folders are a fresh temporary folder.
 * Helpers write and read files inside that folder.
 */
#include "support/TestRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

Runtime& prepared(Runtime& rt, ScriptedUi& ui, ScriptedDesktop& desktop, ScriptedPrinters& printers,
    Processes& processes, Session& session, const QTemporaryDir& dir)
{
    rt.ui = &ui;
    rt.desktop = &desktop;
    rt.printers = &printers;
    rt.processes = &processes;
    rt.session = &session;
    rt.exeBaseName = QStringLiteral("R3817");
    rt.programFolder = dir.path();
    rt.exeFolder = dir.path();
    return rt;
}

} // namespace

// prepared fills rt while installed_ is being initialized, so installed_ receives an rt already
// pointing at the scripted members; folders is set only afterwards, in the body.
TestRuntime::TestRuntime()
    : installed_(prepared(rt, ui, desktop, printers, processes, session, dir))
{
    rt.folders = &folders;
}

QString TestRuntime::path(const QString& name) const
{
    return dir.filePath(name);
}

QString TestRuntime::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString full = path(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A short write counts as a failure. ADD_FAILURE marks the test failed without stopping it,
    // and the path is still returned.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}

QByteArray TestRuntime::readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
