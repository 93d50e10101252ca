#include "mainwin/TrashFile.h"

#include "common/FileSystem.h"
#include "common/Runtime.h"
#include "platform/Desktop.h"

bool Trash_File(const QString& path)
{
    if (Existfile(path) != 1)
        return true;
    Desktop* desktop = runtime().desktop;
    return desktop && desktop->moveToTrash(path);
}
