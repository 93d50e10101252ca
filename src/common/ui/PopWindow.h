#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QKeyEvent;
struct Services;

// What the two small windows every part of the program uses, Pop_msg and
// Pop_Input, have in common: the window sees the keys typed in its text box
// before the box does (keyboard preview), and its Main waits for a modal
// window until it is hidden, for a modeless one while Timer1 runs.
class PopWindow : public QDialog {
    Q_OBJECT

protected:
    explicit PopWindow(Qt::WindowFlags flags);

    // Keys typed in `control` go to previewKey first.
    void previewKeysOf(QWidget* control);
    // A key for the window before its control sees it; true when the
    // window took it (the control never sees it).
    virtual bool previewKey(QKeyEvent* key) = 0;
    static bool isEnter(const QKeyEvent* key);

    // Shows the window and waits for it as Main does; `shown` runs once it
    // shows.
    void showAndWait(bool modal, const std::function<void()>& shown = {});

    bool eventFilter(QObject* watched, QEvent* event) override;

    QTimer Timer1; // while it runs, a modeless Main waits

private:
    QWidget* previewed_ = nullptr;
};
