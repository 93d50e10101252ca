#pragma once

#include "platform/Desktop.h"

// Opens through xdg-open and uses the Qt clipboard (empty without a display).
class XdgDesktop : public Desktop {
public:
    int open(const QString& target) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
};
