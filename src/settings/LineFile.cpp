#include "settings/LineFile.h"

#include "common/FileSystem.h"
#include "common/WholeFile.h"

#include <QFileInfo>

std::optional<QStringList> LineFile_Read(const QString& path)
{
    if (Existfile(path) != 1)
        return std::nullopt;
    QStringList lines;
    // FileLoad_Line reports a file it cannot open; these readers stay silent.
    if (QFileInfo(path).isReadable()) {
        int count = 0;
        FileLoad_Line(path, lines, count);
    }
    return lines;
}
