#include "platform/Modules.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// Read from the kernel: the windows module is loaded before any application
// object could tell the program's path.
bool runsInBuildTree()
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.startsWith(QStringLiteral(R3817_BUILD_DIR "/"));
}

QString modulePath(const QString& fileName)
{
    return runsInBuildTree() ? QStringLiteral(R3817_BUILD_MODULE_DIR "/") + fileName
                             : QStringLiteral(R3817_MODULE_DIR "/") + fileName;
}

} // namespace

ModuleEntry Module_Entry(const QString& fileName, const char* symbol)
{
    QLibrary module(modulePath(fileName));
    if (!module.load())
        return { nullptr, module.errorString() };
    ModuleEntry entry { module.resolve(symbol), QString() };
    if (!entry.function)
        entry.failure = QStringLiteral("%1 has no entry %2").arg(module.fileName(), QLatin1String(symbol));
    return entry;
}
