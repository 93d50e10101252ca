#pragma once

#include "platform/Ui.h"

// The Ui of a desktop session, with Qt message boxes.
class QtUi : public Ui {
public:
    int messageBox(const QString& text, int buttons, const QString& title) override;
    int errorBox(const QString& text, const QString& title) override;
    void notice(const QString& text, const QString& title, int seconds, bool modal) override;
    void beep() override;
};
