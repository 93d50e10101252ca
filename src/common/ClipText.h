#pragma once

#include <QString>

// Puts the text on the clipboard in place of what it held and, with a wait
// delay above 0, shows "clip " + the text for that many seconds (modal,
// titled "確認").
void Clip_Text(const QString& text, int waitDelay);
