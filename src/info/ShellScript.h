#pragma once

#include <QStringList>

// Words for the shell scripts the program writes.

// The text in single quotes: one word for the shell, whatever it holds.
QString shellQuote(const QString& text);
// The program and its arguments, each quoted, blanks between.
QString shellCommand(const QString& program, const QStringList& arguments);
