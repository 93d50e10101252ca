#pragma once

#include <functional>

class QWidget;

// How every window of the program is shown to a caller that waits for it:
// the window is shown (modally when asked: no other window of the program
// takes input meanwhile), and the call returns once the window is done with.
// Events run during the wait, so the window's buttons and timers work and a
// handler may show another window, or this one again (a nested wait).
//
// Done with means hidden (a command, Esc or the close box hid it, or it was
// deleted), unless `open` says otherwise: a window whose wait outlasts its
// being hidden, or ends while it still shows, answers whether its caller is
// still waiting. `shown` runs once the window shows, before the wait (to
// bring it to the front, to give a field the focus).
//
// Qt's own dialogs (message boxes, file pickers) are asked through their
// exec(), which also works out their answer.
void showAndWait(
    QWidget& window, bool modal, const std::function<bool()>& open = {}, const std::function<void()>& shown = {});
