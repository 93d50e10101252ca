#pragma once

#include <QString>

#include <functional>

class Processes;

// The freedesktop tools the desktop services stand on, run through the
// process runner.

// Opens the document, folder or address with xdg-open. Answers a
// Desktop::OpenResult. An opener still looking for an application when the
// answer is due is left running, and `failedLater` is called with the result
// if it then fails after all.
int xdgOpen(Processes& processes, const QString& target, const std::function<void(int result)>& failedLater = {});
// The desktop entry of the user's default application for the MIME type
// (xdg-mime query default), "" when none is set.
QString xdgDefaultApplication(Processes& processes, const QString& mimeType);
