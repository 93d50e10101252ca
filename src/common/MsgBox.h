#pragma once

#include <QString>

// The standard message box: buttons 0 (OK), 3 (yes, no, cancel) or 4 (yes,
// no), the icon following from the set. Answers the pressed button: 1 OK,
// 2 cancel, 6 yes, 7 no. Without an installed Ui it answers as a process
// without a display does: the answer that stops.
int Msg_Box(const QString& message, int buttons, const QString& title);

// A passing notice titled "確認" that closes by itself after `seconds`;
// standard error without an installed Ui.
void Msg_Notice(const QString& message, int seconds, bool topmost = false);

// The clipboard's text, empty when it holds none or no desktop is installed.
QString Clip_Get();
