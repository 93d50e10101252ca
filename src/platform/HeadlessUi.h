#pragma once

#include "platform/Ui.h"

#include <cstdio>

// The Ui of a process without a display: every text goes to standard error
// (or the stream given) and every question takes the answer that stops.
class HeadlessUi : public Ui {
public:
    explicit HeadlessUi(std::FILE* out = stderr);

    int messageBox(const QString& text, int buttons, const QString& title) override;
    int errorBox(const QString& text, const QString& title, const QString& details = {}) override;
    void failureBox(const QString& text, const QString& details, const QString& title) override;
    void notice(const QString& text, const QString& title, int seconds, bool modal) override;
    void beep() override;
    bool prompt(const QString& label, const QString& title, QString& text, bool imeOn, bool password) override;
    QString pickFile(const QString& filter, const QString& initialFolder, const QString& fileName) override;
    QString browseFolder(const QString& start) override;
    bool canAsk() const override { return false; }

private:
    void write(const QString& title, const QString& text);
    std::FILE* out_;
};
