#pragma once

#include "common/ui/PopWindow.h"

#include <QTimer>

class QTextEdit;

// The transient notice: sizes itself to its text but never beyond the screen,
// stays on top and can close itself after a countdown shown in its caption.
// One window serves the whole program; Enter and the end of the countdown
// unload it (it is emptied and takes its design caption and size again), a
// click on it only hides it.
class Pop_msg : public PopWindow {
    Q_OBJECT

public:
    static Pop_msg& instance();

    // Shows `Msg` (lines separated by CR LF) with the caption `cap`. With
    // `WaitDelay` above 0 the window closes itself after that many seconds.
    // `Mdl` 1 returns once the window is hidden; 0 returns at once without a
    // delay, else when the countdown ends.
    static void Main(const QString& Msg, int WaitDelay, int Mdl, const QString& cap);

    // The countdown's step; one second unless a test needs it shorter.
    void setTick(int ms) { Timer1.setInterval(ms); }

protected:
    bool previewKey(QKeyEvent* key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Pop_msg();

    void present(const QString& Msg, int WaitDelay, int Mdl, const QString& cap);
    // The window as designed: its caption, size and an empty text.
    void design();
    void load();
    // Stops the timers, hides the window and takes it back to its design.
    void unload();
    // Sizes of the window's client area and of Text1, in twips.
    void setWindowTwips(int width, int height);
    void setTextTwips(int width, int height);
    int textTwips(const QString& line) const;
    // The widest the window may be: the screen it shows on, less a margin.
    int widestTwips() const;
    // Text1 gets the message; a line wider than the window leaves out its
    // middle, and the whole message is then the tooltip.
    void showMessage();

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    QTextEdit* Text1;
    QTimer Timer2;
    QTimer Timer3;
    qint16 Dly = 0;
    QStringList lines_; // the message's lines as given
    bool loaded_ = false;
};
