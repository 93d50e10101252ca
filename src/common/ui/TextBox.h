#pragma once

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Caret and selection routines of the windows' text controls.
void TBox_End(QLineEdit* box);
void TBox_End(QPlainTextEdit* box);
void TBox_SelAll(QLineEdit* box);
void TBox_SelAll(QPlainTextEdit* box);
// Gives the control the focus and, when it is the window's active text
// control, sends it an edit message (770 pastes the clipboard).
void TBox_Send(QWidget* window, QPlainTextEdit* box, int message);
