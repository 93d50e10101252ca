#pragma once

#include "platform/Desktop.h"

// Opens through xdg-open. Without a display there is no clipboard: it reads
// empty and keeps nothing (SessionDesktop adds the session's clipboard).
class XdgDesktop : public Desktop {
public:
    int open(const QString& target) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
};
