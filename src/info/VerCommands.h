#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct Services;

// The commands of the information window ("ソフトウェア情報"), apart from
// the window: the start-up and desktop launchers, the removal, the texts it
// shows in the editor, the terminal, the support pages and the update.

// What the editor is asked to show: a text, a file (or ""), the caption, and
// whether the text may be changed.
struct EditorRequest {
    QString text;
    QString file;
    QString caption;
    bool locked = false;
};
using OpenEditor = std::function<void(const EditorRequest&)>;

// The running program.
struct RunningProgram {
    QString executable; // full path
    QStringList arguments; // as it was started, the program itself left out
};

// The desktop icon's path: the one the settings window's "DeskTop" writes.
QString Get_DeskTop_Icon(const Services& services);
// The readme shown by "Readme ": <base name>_ReadMe.txt beside the program
// when there is one, else the program's README (of the sources for a program
// of the build tree, else the installed one); "" when none exists.
QString readmePath(const Services& services);
// Where readmePath() looks, in order.
QStringList readmePlaces(const Services& services);
// The distribution's licence text that stands for the system's licence:
// Debian's base system copyright file, else the first that exists.
QString osLicencePath();

enum class SupportPage { Home, Manual, Help };
// The page's address on download server 0, "" without a server.
QString supportPageAddress(const Services& services, SupportPage page);

class VerCommands {
public:
    VerCommands(const Services& services, RunningProgram program, OpenEditor openEditor);

    const RunningProgram& program() const { return program_; }

    // "【ｽﾀｰﾄｱｯﾌﾟ】"
    void startup();
    // "【ﾃﾞｽｸﾄｯﾌﾟ】"
    void desktop();
    // "【ｱﾌﾟﾘｹｰｼｮﾝ削除】"; answers true when the program is to end.
    bool removeApplication();
    // "Readme ": the readme in the text editor; without one the user is told.
    void readme();
    // The licence label's double-click.
    void licence();
    // "【ログ-EXE】"
    void errorLog();
    // "【DOS】"
    void commandPrompt();
    // "ホームページ", "マニュアル", "ヘルプ" and the copyright line's double-click.
    void supportPage(SupportPage page);
    // "exe 更新"; answers true when the program is to end for its replacement.
    bool update();

private:
    const Services& services_;
    RunningProgram program_;
    OpenEditor openEditor_;
};
