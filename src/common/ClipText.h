#pragma once

#include <QString>

struct Services;

// Puts the text on the clipboard in place of what it held and, with a wait
// delay above 0, shows "clip " + the text for that many seconds (modal,
// titled "確認").
void Clip_Text(const Services& services, const QString& text, int waitDelay);
