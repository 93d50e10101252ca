#pragma once

#include <QString>

class QWidget;

// The Japanese input method of a window, open or closed. The state is the
// input method hint of the window's focus control (or of the window itself):
// open unless it asks for Latin letters only. The state text is "ank", or
// "ANK" while Caps Lock is on, with "漢" in front while the input method is open.

// Mode -1 toggles the input method, 0 closes it, 1 opens it, any other
// value leaves it; answers the state text.
QString Ime_Switch(QWidget* window, int mode);
// The state text of the control's window, changing nothing.
QString Ime_Label(QWidget* control);

QString imeStateText(bool open, bool capsLock);
