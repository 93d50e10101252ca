#pragma once

#include "mainwin/MainActions.h"
#include "settings/Context.h"
#include "settings/SettingsWindows.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>
#include <utility>

class ElidedLabel;
class Form3;
class PathField;
class Pop_ver;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The main window: the result's file name, the actions on the file and the
// re-conversion. Its height is fixed; it only grows or shrinks sideways,
// keeping the five buttons of the first row at its right end. Closing it
// ends the program.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(Context& context, QWidget* parent = nullptr);
    ~Form1() override;

    // Shows the window on the result's file name inside the output folder
    // ("" when nothing was produced); does not wait.
    void Main(const QString& name);
    void File_Name_Change();

    MainActions& actions() { return actions_; }
    // What the settings window of "【設定】" leads to.
    void setSettingsWindows(SettingsWindows windows) { settingsWindows_ = std::move(windows); }
    // The path field's text: the file the window works on.
    QString pathText() const;

Q_SIGNALS:
    // The window was closed: the program is to end.
    void closed();

protected:
    // Keys reach the window before its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectActions();
    // Focus to the path field, then the button's own action.
    void command1(int index);
    bool windowKey(int key);
    // The settings window; afterwards the PDF tool menus follow the tool's presence.
    void openSettings();
    void showPdfToolMenus();
    // The page extraction window, made on first use and kept hidden between uses.
    void openPageExtraction();
    // The information window, with this window's caption and the version.
    void openHelp();

    Context& context_;
    MainActions actions_;
    SettingsWindows settingsWindows_;
    std::unique_ptr<Form3> form3_;
    QString placementFile_; // "" is the main window's own file
    int fixedHeight_ = 0;

    QFrame* picture1_ = nullptr;
    QLabel* image1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    std::array<QPushButton*, 5> command1_ {};
    PathField* text1_ = nullptr;
    ElidedLabel* statusBar1_ = nullptr;
    QAction* mFileIdxShow_ = nullptr;
    QAction* mView2_ = nullptr;
    QAction* mAngo_ = nullptr;
    QAction* mSelect_ = nullptr;
    QAction* mHelp_ = nullptr;
    std::unique_ptr<Pop_ver> popVer_; // created on first use
};
