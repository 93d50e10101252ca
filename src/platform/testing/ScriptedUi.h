#pragma once

#include "platform/Desktop.h"
#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QList>
#include <QStringList>

// A Ui for tests: records every dialog and answers from a queue (or with the
// default answer once the queue is empty).
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString kind; // "message", "error" or "notice"
        QString text;
        QString title;
        int buttons = -1;
    };

    QList<int> answers; // consumed front first by messageBox and errorBox
    int defaultAnswer = NoAnswer;
    QList<Shown> shown;
    int beeps = 0;

    int messageBox(const QString& text, int buttons, const QString& title) override;
    int errorBox(const QString& text, const QString& title) override;
    void notice(const QString& text, const QString& title, int seconds, bool modal) override;
    void beep() override { ++beeps; }

private:
    int next();
};

// A Desktop for tests: records what was opened and keeps its own clipboard.
class ScriptedDesktop : public Desktop {
public:
    QStringList opened;
    int openResult = Opened;
    QString clipboard;

    int open(const QString& target) override
    {
        opened << target;
        return openResult;
    }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString& text) override { clipboard = text; }
};

// Printers for tests: a default name and a script of queue counts.
class ScriptedPrinters : public Printers {
public:
    QString defaultName;
    QList<int> counts; // answered front first; 0 once empty
    QStringList asked; // the names whose queue was counted

    QString defaultPrinter() override { return defaultName; }
    int activeJobs(const QString& name) override
    {
        asked << name;
        return counts.isEmpty() ? 0 : counts.takeFirst();
    }
};
