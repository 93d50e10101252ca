#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
struct Services;

// The text editor ("TXT編集"): shows a text, or a file that it loads, saves
// and deletes; read-only on request. It keeps its place and size in
// <base name>_pop_txt.sav in the program's folder. Closing it by the title
// bar is refused: "戻る" ends it.
class Pop_txt : public QDialog {
    Q_OBJECT

public:
    explicit Pop_txt(const Services& services);

    // Shows `TXT` (or, with no text, the file `file`) under the caption
    // `cap`; `Modal` 1 keeps other windows waiting; `LOCKED` nonzero makes
    // the text read-only; `IME` 0 closes the input method, 1 opens it, -1
    // only shows its state. Returns once "戻る" is pressed: true, and `TXT`
    // holds the text as it was left.
    bool Main(QString& TXT, const QString& file, const QString& cap, int Modal, int LOCKED, int IME);

    QString File_txt; // the file the editor saves and deletes, "" for a text alone

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc does not end the editor either.
    void reject() override { }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Services& services_;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();

    QLabel* Label_IME = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;
    bool open_ = false; // Main waits while it is set
    QString placementFile_;
};
