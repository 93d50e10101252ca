#pragma once

#include "convert/GsPageMessages.h"
#include "platform/Processes.h"

#include <QString>

#include <functional>

class Ui;

// Follows one Ghostscript run: counts the pages from its messages, shows the
// progress window once the run has taken longer than kShowAfterMs (a quick
// run shows nothing), keeps its count up to date, passes each new count on
// (the printing system's progress), and asks the run to stop once キャンセル
// was pressed. The window closes with this object.
class ConversionProgress : public RunWatcher {
public:
    using Clock = std::function<qint64()>; // milliseconds, from any start
    static constexpr qint64 kShowAfterMs = 1000;

    // `ui` null: nothing is shown. `pagesDone` receives each higher count.
    ConversionProgress(Ui* ui, QString title, std::function<void(int pages)> pagesDone = {}, Clock clock = {});
    ~ConversionProgress() override;
    ConversionProgress(const ConversionProgress&) = delete;
    ConversionProgress& operator=(const ConversionProgress&) = delete;

    void output(const QByteArray& piece) override;
    void tick() override;
    bool stopRequested() override;

    const GsPageMessages& messages() const { return messages_; }

    // The window's text for a count of pages done.
    static QString Text(int pages);

private:
    void show();

    Ui* ui_;
    QString title_;
    std::function<void(int)> pagesDone_;
    Clock clock_;
    qint64 started_;
    GsPageMessages messages_;
    int shownPages_ = -1; // the count in the window; -1 while none is shown
};
