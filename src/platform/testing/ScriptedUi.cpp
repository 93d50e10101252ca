/*
 * Records each dialog in `shown` and answers it from the test's queues instead of showing
 * anything; message, error and failure boxes share one answer queue, prompts and the two pickers
 * have their own, and progress only updates the progress fields.
 */
#include "platform/testing/ScriptedUi.h"

int ScriptedUi::next()
{
    // Shared by the three boxes, so an answer queued for a message box is taken by whichever of
    // them is asked first.
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

int ScriptedUi::messageBox(const QString& text, int buttons, const QString& title)
{
    shown.append({ QStringLiteral("message"), text, title, buttons, {} });
    return next();
}

int ScriptedUi::errorBox(const QString& text, const QString& title, const QString& details)
{
    shown.append({ QStringLiteral("error"), text, title, -1, details });
    return next();
}

void ScriptedUi::failureBox(const QString& text, const QString& details, const QString& title)
{
    shown.append({ QStringLiteral("failure"), text, title, OkOnly, details });
    next(); // answered with OK, as a message box is
}

void ScriptedUi::notice(const QString& text, const QString& title, int, bool)
{
    shown.append({ QStringLiteral("notice"), text, title, -1, {} });
}

bool ScriptedUi::prompt(const QString& label, const QString& title, QString& text, bool, bool)
{
    shown.append({ QStringLiteral("prompt"), label, title, -1, {} });
    if (promptAnswers.isEmpty())
        return false;
    text = promptAnswers.takeFirst();
    return true;
}

QString ScriptedUi::pickFile(const QString& filter, const QString& initialFolder, const QString& fileName)
{
    // Folder and file name share the text with "|" between them, and the filter takes the title's
    // place.
    shown.append({ QStringLiteral("file"), initialFolder + u'|' + fileName, filter, -1, {} });
    return pickedPaths.isEmpty() ? QString() : pickedPaths.takeFirst();
}

QString ScriptedUi::browseFolder(const QString& start)
{
    shown.append({ QStringLiteral("folder"), start, QString(), -1, {} });
    return pickedPaths.isEmpty() ? QString() : pickedPaths.takeFirst();
}

void ScriptedUi::progress(const QString& text, const QString& title)
{
    progressTexts << text;
    progressTitle = title;
    progressOpen = true;
}

bool ScriptedUi::progressCancelled()
{
    // progressTexts is never cleared, so the count runs on across windows: with
    // cancelAfterProgress 2 the second text ever shown cancels, and any later window is cancelled
    // at once.
    return progressOpen && cancelAfterProgress > 0 && progressTexts.size() >= cancelAfterProgress;
}
