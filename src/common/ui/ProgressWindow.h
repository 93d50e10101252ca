#pragma once

#include <QDialog>

class QLabel;

// The small window of a long run: how far it is, and キャンセル, which asks
// the run to stop (as does closing the window). It does not hold the caller:
// the run goes on while the window is shown.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    ProgressWindow();

    // Shows the window, placed over the active window (else centred on the
    // screen), or updates its text.
    void present(const QString& text, const QString& title);
    bool cancelled() const { return cancelled_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cancel();

    QLabel* Label1;
    bool cancelled_ = false;
};
