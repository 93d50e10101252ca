#pragma once

struct Context;
class Desktop;
class Processes;
class QString;
struct Services;
class Ui;

// The program's side in a session with a display, kept in the windows module
// so that a job without one loads no window library: the application with its
// windows, the Ui and Desktop that use them, and the windows start-up opens.
class WindowSide {
public:
    virtual ~WindowSide() = default;

    virtual Ui& ui() = 0;
    virtual Desktop& desktop() = 0;
    // Hands the windows the services built on ui() and desktop().
    virtual void attach(const Services& services) = 0;
    // The window that records the user ID; returns once it is closed.
    virtual void registerUser(Context& context) = 0;
    // The settings window; returns once it is closed.
    virtual void showSettings(Context& context) = 0;
    // The main window on the result; returns once it is closed.
    virtual void showMainWindow(Context& context, const QString& fileName) = 0;
};

inline constexpr char kWindowsModule[] = "r3817-windows.so";
inline constexpr char kWindowsEntry[] = "r3817_open_windows";
// The module's entry: makes the application from the command line (Qt takes
// the options it knows out of argv); the desktop runs the xdg tools through
// `processes`. The caller owns the answer.
using OpenWindowsFunction = WindowSide* (*)(int& argc, char** argv, Processes& processes);
