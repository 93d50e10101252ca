#pragma once

#include "platform/XdgDesktop.h"

// The desktop of a session with a display: xdg-open and the Qt clipboard.
class SessionDesktop : public XdgDesktop {
public:
    using XdgDesktop::XdgDesktop;

    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
};
