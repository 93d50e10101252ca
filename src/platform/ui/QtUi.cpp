/*
 * Shows the Ui's dialogs as Qt message boxes and turns the button pressed into the Ui's own answer
 * codes; notices may close themselves after a delay and need not block.
 */
#include "platform/ui/QtUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

int QtUi::messageBox(const QString& text, int buttons, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (buttons) {
    case YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    // Any other buttons value, OkOnly included, gets a warning with OK alone.
    default:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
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
        return buttons == YesNo ? No : buttons == YesNoCancel ? Cancel : Ok;
    }
}

int QtUi::errorBox(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    switch (box.exec()) {
    case QMessageBox::Retry:
        return Retry;
    case QMessageBox::Ignore:
        return Ignore;
    // Abort, and a box closed without a choice, both answer Abort.
    default:
        return Abort;
    }
}

void QtUi::notice(const QString& text, const QString& title, int seconds, bool modal)
{
    // Allocated on the heap and deleted by Qt once closed, so a box shown without blocking
    // outlives this call.
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, box, &QMessageBox::close);
    if (modal)
        box->exec();
    else
        box->show();
}

void QtUi::beep()
{
    QApplication::beep();
}
