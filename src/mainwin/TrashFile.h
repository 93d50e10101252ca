#pragma once

#include <QString>

struct Services;

// Moves one file to the desktop's trash, from which the user can restore it.
// Answers false when the file is still there (the trash refused it); a
// missing file is nothing to do.
bool Trash_File(const Services& services, const QString& path);
