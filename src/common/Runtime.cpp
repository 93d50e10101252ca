/*
 * Keeps one process-wide Runtime reachable through runtime(). A default instance is current until
 * a ScopedRuntime installs another. Each ScopedRuntime puts back whatever was current when it was
 * made, so nested scopes must end in reverse order of creation.
 */
#include "common/Runtime.h"

#include "common/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

Runtime defaultRuntime;
// Starts at the default instance, so runtime() has an object before any ScopedRuntime exists.
Runtime* current = &defaultRuntime;

} // namespace

Runtime& runtime()
{
    return *current;
}

ScopedRuntime::ScopedRuntime(Runtime& installed)
    : previous_(current)
{
    current = &installed;
}

ScopedRuntime::~ScopedRuntime()
{
    current = previous_;
}

void Runtime::identifyFromExecutable(const QString& krvRoot)
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    exeBaseName = exe.completeBaseName();
    const QFileInfo folder(exe.absolutePath());
    exeFolder = folder.absoluteFilePath();
    // A read-only executable folder sends the program's files to <root>/<base name>; mkpath
    // creates whichever folder is chosen.
    programFolder = folder.isWritable() ? folder.absoluteFilePath() : QDir(krvRoot).filePath(exeBaseName);
    QDir().mkpath(programFolder);
}

QString Runtime::userFolder() const
{
    return folders ? folders->userFolder() : QString();
}

QString Runtime::outputFolder() const
{
    return folders ? folders->outputFolder() : QString();
}
