#pragma once

#include <QString>

struct Services;

// The standard message box: buttons 0 (OK), 3 (yes, no, cancel) or 4 (yes,
// no), the icon following from the set. Answers the pressed button: 1 OK,
// 2 cancel, 6 yes, 7 no. Without a Ui among the services it answers as a process
// without a display does: the answer that stops.
int Msg_Box(const Services& services, const QString& message, int buttons, const QString& title);

// A passing notice titled "確認" that closes by itself after `seconds`;
// standard error without a Ui.
void msgNotice(const Services& services, const QString& message, int seconds, bool topmost = false);

// The clipboard's text, empty when it holds none or there is no desktop.
QString Clip_Get(const Services& services);
