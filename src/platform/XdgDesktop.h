#pragma once

#include "platform/Desktop.h"

class Processes;

// Opens through xdg-open, asks xdg-mime for default applications and trashes
// into the freedesktop home trash; the xdg tools run through the process
// runner. Without a display there is no clipboard: it reads empty and keeps
// nothing (SessionDesktop adds the session's clipboard).
class XdgDesktop : public Desktop {
public:
    explicit XdgDesktop(Processes& processes);

    int open(const QString& target, const std::function<void(int result)>& failedLater) override;
    QString defaultApplication(const QString& mimeType) override;
    bool moveToTrash(const QString& path) override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;

private:
    Processes& processes_;
};
