#include "settings/LineFile.h"

#include "common/FileSystem.h"
#include "common/WholeFile.h"

#include <QFileInfo>

bool LineFile_Read(const QString& path, QStringList& lines)
{
    lines.clear();
    if (Existfile(path) != 1)
        return false;
    // FileLoad_Line reports a file it cannot open; these readers stay silent.
    if (QFileInfo(path).isReadable()) {
        int count = 0;
        FileLoad_Line(path, lines, count);
    }
    return true;
}
