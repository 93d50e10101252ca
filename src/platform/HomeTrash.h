#pragma once

#include <QString>

// Moves an existing file to the freedesktop trash of the user's data folder,
// making that trash (for its owner only) when missing. Answers false when
// the file is still there.
bool moveToHomeTrash(const QString& path);
