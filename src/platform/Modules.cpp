/*
 * Finds an entry function in a module library, looked up in the folder that buildOrInstalled picks
 * between the build tree's and the installed module folders, and reports why when it cannot be
 * had.
 */
#include "platform/Modules.h"

#include "platform/BuildTree.h"

#include <QLibrary>

namespace {

QString modulePath(const QString& fileName)
{
    return buildOrInstalled(QStringLiteral(R3817_BUILD_MODULE_DIR "/"), QStringLiteral(R3817_MODULE_DIR "/"))
        + fileName;
}

} // namespace

ModuleEntry moduleEntry(const QString& fileName, const char* symbol)
{
    QLibrary module(modulePath(fileName));
    if (!module.load())
        return { nullptr, module.errorString() };
    ModuleEntry entry { module.resolve(symbol), QString() };
    // A module that loads but lacks the symbol still answers null, with a failure naming the
    // loaded file.
    if (!entry.function)
        entry.failure = QStringLiteral("%1 has no entry %2").arg(module.fileName(), QLatin1String(symbol));
    return entry;
}
