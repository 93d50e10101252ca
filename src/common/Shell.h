#pragma once

#include <QStringList>

struct Services;

// Starting a program or an address as a user asks for it; opening documents,
// addresses and folders with the user's default applications, and the
// program registered for a file type.

// Whether the text starts with "http://", "https://", "file://" or "ftp://".
// What the user is told of a failed shell open or print: " : ファイルが見つかりません"
// for 2, " : パスが見つかりません" for 3, " : 関連づけが設定されていません" for 31,
// "" for any other result.
QString shellResultText(int result);

bool hasUrlScheme(const QString& text, Qt::CaseSensitivity sensitivity);

// Opens an existing document with the program registered for its type (the
// extension, or the path's own when ""), waiting for it when asked; without
// a registered program the desktop opens it.
void Shell_file(const Services& services, const QString& document, int waitFlag, const QString& extension = {});
// Addresses go to the browser; an existing document is opened by the
// desktop. Answers the desktop's result (2 file, 3 path not found, 31 no
// application), else 0.
int Open_Url(const Services& services, const QString& text);
// Starts the browser on the address; does not wait.
void Open_Browser(const Services& services, const QString& url);
// The full path of the default application for a file name's or an
// extension's type (freedesktop MIME defaults), without arguments; "" when
// none is set or its program does not exist.
QString Assoc_Command(const Services& services, const QString& text);
// Opens the folder in the file manager.
void Explorer_Open(const Services& services, const QString& folder);
// Opens the system's printer settings (system-config-printer), else the
// CUPS web page of the printers.
void Printers_Folder_Open(const Services& services);
// After the user agrees, starts the system's package tool. Answers true when
// the caller is to end the program (the user agreed and the end flag is 1).
bool Add_Remove_Programs(const Services& services, int endFlag);

// The window style of the routines below (0 hidden, 1 normal with focus) has
// no counterpart here: programs show their own windows. Each routine answers
// 1 after a completed wait, else 0. A program that cannot be started is
// reported (error 53) and the answer decides: retry starts it again, any
// other answer leaves.

// A command text as users configure it (viewer commands): the first word is
// the program, looked up with Search_path; a double-quoted group stays one
// word. An address (http://, https://, file://, ftp://, any case) goes to
// the browser instead. Failures go to the last-report file (ErrorReport2).
int Shell_run(const Services& services, const QString& commandLine, int windowStyle, int waitFlag);
// Shell_run of a program (looked up with Search_path) and its arguments.
int shellRunArgv(
    const Services& services, const QString& program, const QStringList& arguments, int windowStyle, int waitFlag);
// Starts the program, as given, with one argument (none when it is empty);
// failures go to the error log (ErrorReport).
int Shell_run_Arg(
    const Services& services, const QString& program, const QString& argument, int windowStyle, int waitFlag);
