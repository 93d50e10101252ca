#pragma once

#include "common/ui/PopWindow.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
struct Services;

// The one-line prompt, with clipboard, clear, paste and date commands and the
// input method's state. One window serves the whole program; it is hidden,
// never closed, when a prompt ends.
class Pop_Input : public PopWindow {
    Q_OBJECT

public:
    static Pop_Input& instance();

    // Asks for a text: `Promput` above the box, `title` as the caption, `TXT`
    // the initial text and, on return, the final one (also the result).
    // `IME_Kanji` 1 opens the Japanese input method; `PassWdFlg` 1 shows "*"
    // for each character; `Front_View` keeps a modeless prompt on top; `Modal`
    // 1 shows it modally. RET_MSG then tells "OK" or "NG". The clipboard
    // commands use the services' desktop.
    static QString Main(const Services& services, const QString& Promput, const QString& title, QString& TXT,
        int IME_Kanji, int PassWdFlg, int Front_View, int Modal);

    QString RET_MSG;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QKeyEvent* key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Pop_Input();

    QString ask(const QString& Promput, const QString& title, QString& TXT, int IME_Kanji, int PassWdFlg,
        int Front_View, int Modal);
    // Ends the prompt as accepted ("OK") or cancelled ("NG"); finish also
    // hides a modal prompt.
    void end(const QString& answer);
    void finish(const QString& answer);
    void layOut();
    int textTwips(const QString& text) const;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void m_Date_Click();
    void Timer2_Timer();

    const Services* services_ = nullptr; // those of the prompt that is open
    QMenuBar* menu;
    QWidget* Picture2;
    QLabel* Label_IME;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command5;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;
    QPushButton* Command4;
    QTimer Timer2;

    QString ORG_TXT;
    int Height_ = 0; // pixels, fixed
    int Width_ = 0; // pixels, the least width
    int Modal_Chk = 0;
    bool firstFocus_ = false;
};
