/*
 * Thin helpers over Qt's line and plain-text edits that move the caret to the end, select
 * everything, or paste through a numbered message.
 */
#include "common/ui/TextBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr int kPasteMessage = 770;
}

void TBox_End(QLineEdit* box)
{
    box->deselect();
    box->setCursorPosition(box->text().size());
}

void TBox_End(QPlainTextEdit* box)
{
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

void TBox_SelAll(QLineEdit* box)
{
    box->selectAll();
}

void TBox_SelAll(QPlainTextEdit* box)
{
    box->selectAll();
}

void TBox_Send(QWidget* window, QPlainTextEdit* box, int message)
{
    box->setFocus();
    // setFocus may not take effect in an inactive window, so either focus record will do; any
    // message other than 770 does nothing.
    if (window->focusWidget() != box && QApplication::focusWidget() != box)
        return;
    if (message == kPasteMessage)
        box->paste();
}
