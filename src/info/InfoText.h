#pragma once

#include <QString>

// The information window's text, a line ending each: the subject, then
// " [OSvr] " and the system version, " [EXE ] " and the executable's path,
// " [DATE] " and its time stamp "yyyy/MM/dd HH:mm:ss", " [SIZE] " and its
// size in bytes grouped by threes and " BYTE". An executable that is not
// found leaves the date and the size empty.
QString infoText(const QString& subject, const QString& executable);
