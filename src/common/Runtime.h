#pragma once

#include <QString>

#include <functional>

class Desktop;
class Printers;
class Processes;
class Session;
class Ui;
class UserFolders;

// The failure most recently reported (ErrorReport, ErrorReport2, File_cpy2).
struct LastError {
    int number = 0;
    QString description;
    QString procedure;
};

// What every shared routine may reach: the dialogs, desktop, printing,
// process and session services wired at start-up, who the program is, and where its error log
// goes. One instance is installed for the life of the process (or of a test).
struct Runtime {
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

    LastError lastError;

    // Fills the identity from the running executable: its base name, its
    // folder, and as program folder that folder when writable, else
    // <root>/<base name>/.
    void identifyFromExecutable(const QString& krvRoot);

    // The folders of the context, "" while there is none.
    QString userFolder() const;
    QString outputFolder() const;
};

Runtime& runtime();

// Installs a runtime for the life of this object and restores the previous one.
class ScopedRuntime {
public:
    explicit ScopedRuntime(Runtime& installed);
    ~ScopedRuntime();
    ScopedRuntime(const ScopedRuntime&) = delete;
    ScopedRuntime& operator=(const ScopedRuntime&) = delete;

private:
    Runtime* previous_;
};
