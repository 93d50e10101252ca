#pragma once

#include "info/VerCommands.h"

#include <QDialog>
#include <QString>

#include <memory>

class Pop_txt;
class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct Services;

// The information window ("ソフトウェア情報"): what program runs and where,
// and the maintenance commands. Esc and Enter only hide it; "戻る" ends it.
class Pop_ver : public QDialog {
    Q_OBJECT

public:
    Pop_ver(const Services& services, RunningProgram program);
    ~Pop_ver() override;

    // Shows the window with the information text under `SUBJECT`, centred
    // over `Frm` (on the screen when `FormCenter` is nonzero); `DeskTop` and
    // `startup` 0 hide their menus. Returns once "戻る" ends the window, or
    // once an update has started and the program is to end.
    void Main(const QString& SUBJECT, QWidget* Frm, int DeskTop, int startup, int FormCenter);

    VerCommands& commands() { return commands_; }
    // The text editor the commands open, created on first use.
    Pop_txt& editor();

Q_SIGNALS:
    // The program is to end: its replacement waits for it.
    void programEnding();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Services& services_;
    void buildMenus();
    void Command1_Click();
    void Command2_Click();
    void endProgram();

    VerCommands commands_;
    std::unique_ptr<Pop_txt> editor_;
    QString Msg;
    bool waiting_ = false; // Main waits while it is set

    QLabel* Label1 = nullptr;
    QLabel* EULA = nullptr;
    QPushButton* Command2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QAction* mStartup_ = nullptr;
    QAction* mDesktop_ = nullptr;
};
