#pragma once

#include <QString>

// The dialogs the logic may show. The application wires one implementation at
// start-up: Qt windows on a desktop, standard error without a display, and a
// scripted fake in tests.
class Ui {
public:
    // Button sets of the message box; the icon follows from the set
    // (exclamation for OkOnly, question mark otherwise).
    enum Buttons { OkOnly = 0, YesNoCancel = 3, YesNo = 4 };
    // Added to YesNo or YesNoCancel: No is the default button (the original's
    // second-button flag), for questions whose Yes replaces or deletes.
    static constexpr int DefaultNo = 256;
    // The button set of `buttons`, without the default flag.
    static constexpr int buttonSet(int buttons) { return buttons & ~DefaultNo; }
    // Answers, as the message boxes of the original system number them.
    enum Answer { NoAnswer = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~Ui() = default;

    // Modal message box; answers the pressed button.
    virtual int messageBox(const QString& text, int buttons, const QString& title) = 0;
    // Modal box with abort, retry and ignore and the question icon; answers
    // Abort, Retry or Ignore, or NoAnswer when it cannot be shown.
    virtual int errorBox(const QString& text, const QString& title, const QString& details = {}) = 0;
    // Modal box with OK and the exclamation icon telling of a failure: `text`
    // the sentences the user reads, `details` what lies behind them (a tool's
    // own words), shown on asking for the details.
    virtual void failureBox(const QString& text, const QString& details, const QString& title) = 0;
    // A notice that closes itself after `seconds`; `modal` keeps the caller
    // waiting until it is gone.
    virtual void notice(const QString& text, const QString& title, int seconds, bool modal) = 0;
    virtual void beep() = 0;

    // The one-line prompt: `text` holds the initial text and receives the
    // final one; answers true when accepted, false when cancelled (the
    // initial text is then put back). `imeOn` opens the Japanese input
    // method, `password` shows "*" for every character.
    virtual bool prompt(const QString& label, const QString& title, QString& text, bool imeOn, bool password) = 0;
    // The file dialog: `filter` in the "description|pattern|…" form, the
    // initial folder and file name. Answers the chosen path, "" when cancelled.
    virtual QString pickFile(const QString& filter, const QString& initialFolder, const QString& fileName) = 0;
    // The folder browser starting at `start`; "" when cancelled.
    virtual QString browseFolder(const QString& start) = 0;

    // The window of a long run: `text` tells how far it is, and a キャンセル
    // button asks for it to stop. The first call shows it, later ones update
    // the text; endProgress() closes it. progressCancelled() answers true
    // once キャンセル was pressed in the window shown. Without a display none
    // is shown.
    virtual void progress(const QString& text, const QString& title)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
    }
    virtual bool progressCancelled() { return false; }
    virtual void endProgress() { }

    // Whether a person answers the dialogs. Where nobody can, every question
    // takes the answer that stops, so a question that must be answered
    // before the work goes on is not asked.
    virtual bool canAsk() const { return true; }
};
