#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// The Ghostscript setup window: the path of the Ghostscript program, kept
// in <root>/GS/GS.TXT by "閉", and the setup of Ghostscript and of the
// output printer.
class Pop_GS : public QDialog {
    Q_OBJECT

public:
    explicit Pop_GS(const Services& services);

    // Shows the found program in the path box and the window modally;
    // returns once it is hidden or closed.
    void Main();

    QString Gs_Exe_Path; // the Ghostscript program, "" when none is known

private:
    const Services& services_;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* StatusBar1 = nullptr;
};
