#pragma once

#include "platform/Desktop.h"

class Processes;

// Opens through xdg-open, asks xdg-mime for default applications, trashes
// into the freedesktop home trash and uses the Qt clipboard (empty without a
// display). The xdg tools run through the process runner.
class XdgDesktop : public Desktop {
public:
    explicit XdgDesktop(Processes& processes);

    int open(const QString& target) override;
    QString defaultApplication(const QString& mimeType) override;
    bool moveToTrash(const QString& path) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;

private:
    Processes& processes_;
};
