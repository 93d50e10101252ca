#include "mainwin/TrashFile.h"

#include "common/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

void Trash_File(const QString& path)
{
    if (Existfile(path) != 1)
        return;
    // Qt makes the home trash only inside an existing data folder; without
    // one the file would not reach the trash and the callers' clean-up
    // would then delete it for good.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile::moveToTrash(path);
}
