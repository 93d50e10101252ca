/*
 * Maps the Ui interface onto Qt's message boxes, the program's notice and prompt windows, the
 * pickers and one ProgressWindow. Each box is built on the stack, placed beside the current window
 * and run with exec(), and the standard button it returns is mapped back to the interface's answer
 * code. The progress window is made on the first progress() call and kept until endProgress(), so
 * a cancel stays visible to progressCancelled() in between.
 */
#include "common/ui/WindowUi.h"

#include "common/ui/Pickers.h"
#include "common/ui/Placement.h"
#include "common/ui/Pop_Input.h"
#include "common/ui/Pop_msg.h"
#include "common/ui/ProgressWindow.h"

#include <QApplication>
#include <QMessageBox>

WindowUi::WindowUi() = default;
WindowUi::~WindowUi() = default;

int WindowUi::messageBox(const QString& text, int buttons, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (buttonSet(buttons)) {
    case YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    default:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    if (buttons & DefaultNo)
        box.setDefaultButton(QMessageBox::No);
    placeBeside(&box);
    // Each standard button maps to the interface's answer of the same meaning.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    case QMessageBox::Cancel:
        return Cancel;
    case QMessageBox::Ok:
        return Ok;
    default:
        // Closed with the window's close button: the box's escape answer.
        return buttonSet(buttons) == YesNo ? No : buttonSet(buttons) == YesNoCancel ? Cancel : Ok;
    }
}

int WindowUi::errorBox(const QString& text, const QString& title, const QString& details)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.setDetailedText(details);
    placeBeside(&box);
    // Esc and the close box reach the default case and count as Abort.
    switch (box.exec()) {
    case QMessageBox::Retry:
        return Retry;
    case QMessageBox::Ignore:
        return Ignore;
    default:
        return Abort;
    }
}

void WindowUi::failureBox(const QString& text, const QString& details, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    // Qt's own caption of the button ("詳細を表示...") opens the details.
    box.setDetailedText(details);
    placeBeside(&box);
    box.exec();
}

void WindowUi::notice(const QString& text, const QString& title, int seconds, bool modal)
{
    // With modal true, Main returns once the notice is hidden; with false, it returns when the
    // countdown ends, or at once when seconds is 0.
    Pop_msg::Main(text, seconds, modal ? 1 : 0, title);
}

void WindowUi::beep()
{
    QApplication::beep();
}

bool WindowUi::prompt(const QString& label, const QString& title, QString& text, bool imeOn, bool password)
{
    const QString initial = text;
    // services_ is dereferenced here, so attach() must have run first. The prompt edits `text` in
    // place, and any answer other than OK puts the caller's text back.
    Pop_Input::Main(*services_, label, title, text, imeOn ? 1 : 0, password ? 1 : 0, 0, 1);
    if (Pop_Input::instance().RET_MSG == QStringLiteral("OK"))
        return true;
    text = initial;
    return false;
}

QString WindowUi::pickFile(const QString& filter, const QString& initialFolder, const QString& fileName)
{
    return fileDialog(filter, initialFolder, fileName);
}

QString WindowUi::browseFolder(const QString& start)
{
    return folderDialog(start);
}

void WindowUi::progress(const QString& text, const QString& title)
{
    if (!progress_)
        progress_ = std::make_unique<ProgressWindow>();
    progress_->present(text, title);
}

bool WindowUi::progressCancelled()
{
    return progress_ && progress_->cancelled();
}

void WindowUi::endProgress()
{
    // Deleting the window drops its cancel flag, and the next progress() builds a fresh one.
    progress_.reset();
}
