#pragma once

#include <QString>

// Moves one file to the desktop's trash, from which the user can restore it.
// Nothing for a missing file; failures are ignored.
void Trash_File(const QString& path);
