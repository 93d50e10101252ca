#include "platform/Modules.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// The installed folder first; the build tree's lets the program and its tests
// run where they were built.
QString modulePath(const QString& fileName)
{
    const QString installed = QStringLiteral(R3817_MODULE_DIR "/") + fileName;
    const QString built = QStringLiteral(R3817_BUILD_MODULE_DIR "/") + fileName;
    return QFileInfo::exists(installed) || !QFileInfo::exists(built) ? installed : built;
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
