#pragma once

#include "platform/Desktop.h"
#include "platform/HomeTrash.h"
#include "platform/Printers.h"
#include "platform/Session.h"
#include "platform/Ui.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <utility>

// A Ui for tests: records every dialog and answers from a queue (or with the
// default answer once the queue is empty).
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString kind; // "message", "failure", "error", "notice", "prompt", "file" or "folder"
        QString text;
        QString title;
        int buttons = -1;
        QString details; // of a failure or an error
    };

    QList<int> answers; // consumed front first by messageBox, failureBox and errorBox
    int defaultAnswer = NoAnswer;
    QStringList promptAnswers; // texts typed into prompts, front first; none left: cancelled
    QStringList pickedPaths; // answers of the file and folder pickers, front first; none left: cancelled
    QList<Shown> shown;
    int beeps = 0;
    // The progress window's texts, apart from the dialogs: whether it shows
    // depends on how long a run takes.
    QStringList progressTexts;
    QString progressTitle;
    bool progressOpen = false;
    // キャンセル is pressed once the progress window has shown this many texts; 0: never.
    int cancelAfterProgress = 0;

    int messageBox(const QString& text, int buttons, const QString& title) override;
    int errorBox(const QString& text, const QString& title, const QString& details = {}) override;
    void failureBox(const QString& text, const QString& details, const QString& title) override;
    void notice(const QString& text, const QString& title, int seconds, bool modal) override;
    void beep() override { ++beeps; }
    bool prompt(const QString& label, const QString& title, QString& text, bool imeOn, bool password) override;
    QString pickFile(const QString& filter, const QString& initialFolder, const QString& fileName) override;
    QString browseFolder(const QString& start) override;
    void progress(const QString& text, const QString& title) override;
    bool progressCancelled() override;
    void endProgress() override { progressOpen = false; }

private:
    int next();
};

// A Desktop for tests: records what was opened and trashed, answers default
// applications from a table and keeps its own clipboard. Unless told to
// refuse, the trash is the real home trash, so tests give themselves a data
// folder of their own.
class ScriptedDesktop : public Desktop {
public:
    QStringList opened;
    int openResult = Opened;
    int lateResult = Opened; // what an open that answered Opened turns out to be later
    std::function<void(int result)> pendingFailure; // told of the late result by endOpener()
    QMap<QString, QString> defaultApplications; // MIME type -> desktop entry
    QStringList trashed; // the paths handed to the trash
    bool trashRefuses = false;
    QString clipboard;

    int open(const QString& target, const std::function<void(int result)>& failedLater) override
    {
        opened << target;
        if (openResult == Opened && lateResult != Opened)
            pendingFailure = failedLater;
        return openResult;
    }
    // Delivers a late failure, as the event loop would once the opener ends.
    void endOpener()
    {
        if (const std::function<void(int result)> told = std::exchange(pendingFailure, {}))
            told(lateResult);
    }
    QString defaultApplication(const QString& mimeType) override { return defaultApplications.value(mimeType); }
    bool moveToTrash(const QString& path) override
    {
        trashed << path;
        return !trashRefuses && moveToHomeTrash(path);
    }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
};

// Session facts for tests.
class ScriptedSession : public Session {
public:
    QString login;

    QString loginName() override { return login; }
};

// Printers for tests: a list of queues, a default, a script of queue
// counts and of the user's own jobs, and a record of what was printed and which default was set.
// `whilePrinting` runs inside printDocument, where the print job's process
// would run.
class ScriptedPrinters : public Printers {
public:
    QList<Printer> queues;
    QString defaultName;
    QString failure; // what an unreachable printing system says; "" when it answers
    QList<int> counts; // answered front first; 0 once empty
    QList<QList<int>> ownJobs; // the user's job ids, answered front first; none once empty
    QStringList asked; // the names whose queue was counted
    QStringList defaultsSet;
    QStringList printed; // "printer: path"
    int printResult = Printed;
    std::function<void(const QString& path, const QString& printer)> whilePrinting;

    QList<Printer> printers() override { return failure.isEmpty() ? queues : QList<Printer>(); }
    QString printersFailure() override { return failure; }
    QString defaultPrinter() override { return defaultName; }
    bool setDefaultPrinter(const QString& name) override
    {
        defaultsSet << name;
        defaultName = name;
        return true;
    }
    int activeJobs(const QString& name) override
    {
        asked << name;
        return counts.isEmpty() ? 0 : counts.takeFirst();
    }
    QList<int> ownActiveJobs(const QString& name) override
    {
        asked << name;
        return ownJobs.isEmpty() ? QList<int>() : ownJobs.takeFirst();
    }
    int printDocument(const QString& path, const QString& printer) override
    {
        printed << printer + QStringLiteral(": ") + path;
        if (whilePrinting)
            whilePrinting(path, printer);
        return printResult;
    }
};
