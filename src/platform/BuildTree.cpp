#include "platform/BuildTree.h"

#include <QFileInfo>

// Read from the kernel: the windows module is loaded before any application
// object could tell the program's path.
bool Runs_In_Build_Tree()
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.startsWith(QStringLiteral(R3817_BUILD_DIR "/"));
}

QString Build_Or_Installed(const QString& inBuildTree, const QString& installed)
{
    return Runs_In_Build_Tree() ? inBuildTree : installed;
}
