/*
 * Moves the file to the trash only when Existfile reports 1; without a desktop service the move
 * fails.
 */
#include "mainwin/TrashFile.h"

#include "common/FileSystem.h"
#include "common/Services.h"
#include "platform/Desktop.h"

bool Trash_File(const Services& services, const QString& path)
{
    if (Existfile(path) != 1)
        return true;
    Desktop* desktop = services.desktop;
    return desktop && desktop->moveToTrash(path);
}
