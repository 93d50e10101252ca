#pragma once

#include <QString>

class Processes;

// The freedesktop tools the desktop services stand on, run through the
// process runner.

// Opens the document, folder or address with xdg-open. Answers a
// Desktop::OpenResult.
int Xdg_Open(Processes& processes, const QString& target);
// The desktop entry of the user's default application for the MIME type
// (xdg-mime query default), "" when none is set.
QString Xdg_Default_Application(Processes& processes, const QString& mimeType);
