#pragma once

#include "platform/Ui.h"

#include <memory>

class ProgressWindow;
struct Services;

// The Ui of a desktop session: Qt message boxes, the program's own notice
// (Pop_msg) and prompt (Pop_Input), and the pickers' dialogs.
class WindowUi : public Ui {
public:
    int messageBox(const QString& text, int buttons, const QString& title) override;
    int errorBox(const QString& text, const QString& title, const QString& details = {}) override;
    void failureBox(const QString& text, const QString& details, const QString& title) override;
    void notice(const QString& text, const QString& title, int seconds, bool modal) override;
    void beep() override;
    bool prompt(const QString& label, const QString& title, QString& text, bool imeOn, bool password) override;
    QString pickFile(const QString& filter, const QString& initialFolder, const QString& fileName) override;
    QString browseFolder(const QString& start) override;
    void progress(const QString& text, const QString& title) override;
    bool progressCancelled() override;
    void endProgress() override;

    WindowUi();
    ~WindowUi() override;

    // The services the prompt's clipboard commands use, once they are built.
    void attach(const Services& services) { services_ = &services; }

private:
    const Services* services_ = nullptr;
    std::unique_ptr<ProgressWindow> progress_;
};
