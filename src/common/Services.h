#pragma once

#include <QString>

#include <functional>

class Desktop;
class Printers;
class Processes;
class Session;
class Ui;
class UserFolders;

// The services a run of a program works with: the dialogs, desktop, printing,
// process and session ports, who the program is, and whose folders hold its
// error log. Built once by each program's main() and passed down; a routine
// that shows, starts, logs or prints takes it.
struct Services {
    Ui* ui = nullptr;
    Desktop* desktop = nullptr;
    Printers* printers = nullptr;
    const UserFolders* folders = nullptr; // the context's folders; none before start-up
    Processes* processes = nullptr;
    Session* session = nullptr;
    // Told each higher count of pages a conversion has done (the print job's
    // progress for the printing system); may be empty.
    std::function<void(int pages)> pagesDone;

    QString title = QStringLiteral("R3817"); // the program's title
    QString exeBaseName; // base name of the running executable
    QString programFolder; // folder of the files kept beside the program
    QString exeFolder; // folder of the running executable, where the bundled tools lie

    // Fills the identity from the running executable: its base name, its
    // folder, and as program folder that folder when writable, else
    // <root>/<base name>/.
    void identifyFromExecutable(const QString& krvRoot);

    // The folders of the context, "" while there is none.
    QString userFolder() const;
    QString outputFolder() const;

    // Roles that the maker's other programs, sharing this code under their
    // own executable names, play.
    // U3310 is the maker's identity registration program: it runs the
    // start-up to register, so an identity without an ID does not stop it.
    bool registersIdentity() const;
    // J6475 is started by a ".GO" marker file beside each document it is
    // given; the marker goes once the document is converted.
    bool removesGoMarker() const;
    // Q1840, Q1851 and Q1872 run unattended: a program that does not start
    // is told in a passing notice rather than a report that waits.
    bool startFailuresPass() const;
};
