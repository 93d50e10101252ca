#include "platform/BuildTree.h"

#include <QFileInfo>

// Read from the kernel: the windows module is loaded before any application
// object could tell the program's path.
bool runsInBuildTree()
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.startsWith(QStringLiteral(R3817_BUILD_DIR "/"));
}

QString buildOrInstalled(const QString& inBuildTree, const QString& installed)
{
    return runsInBuildTree() ? inBuildTree : installed;
}
