#pragma once

#include "common/Pickers.h"

class QLineEdit;
struct Services;

// The pickers' forms for windows: a text box's text as start and result.

// Browse_Folder starting at the box's text; a chosen folder replaces it.
void Browse_Folder_Into(const Services& services, QLineEdit* box);
// Pick_File; a chosen path replaces the box's text.
void Pick_File_Into(const Services& services, QLineEdit* box, QString filter, QString initialFolder, QString fileName);

// The dialogs themselves, owned by the active window; "" when cancelled.
// `filter` is in the description|pattern form.
QString folderDialog(const QString& start);
QString fileDialog(const QString& filter, const QString& initialFolder, const QString& fileName);
