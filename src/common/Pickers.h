#pragma once

#include <QStringList>

struct Services;

// The folder browser and the file-open dialog, shown through the installed
// Ui (the windows' own forms are in common/ui/Pickers.h).

// The filter of the dialogs that name a result: its formats, then any file.
inline const QString kResultFileFilter
    = QStringLiteral("(*.PDF)|*.PDF|(*.TIF)|*.TIF|(*.JPG)|*.JPG|(*.BMP)|*.BMP|すべて(*.*)|*.*");

// The folder browser, starting at `startFolder`; an empty start becomes the
// desktop folder, in the caller's variable too. Answers the chosen folder,
// "" when cancelled.
QString Browse_Folder(const Services& services, QString& startFolder);

// The file-open dialog. `filter` is brought into the description|pattern
// form (pickFileFilter); an empty `initialFolder` becomes the folder of
// `fileName`. Chosen: `errorNumber` becomes 0, `fileName` the chosen path
// without double quotes, and the path is answered. Cancelled: "" and
// `errorNumber` unchanged.
QString Pick_File(
    const Services& services, QString& filter, QString& initialFolder, QString& fileName, int& errorNumber);

// The short filter notations in the description|pattern form: "" is
// "*.*|*.*"; "a,b" is "a|a|b|b"; a single pattern is pattern|pattern; a
// filter holding "|" stays as it is.
QString pickFileFilter(const QString& filter);
// A description|pattern filter as file dialog entries, "description (patterns)".
QStringList pickFileDialogFilters(const QString& filter);
