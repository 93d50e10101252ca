#pragma once

#include <QString>

// Documents the program does not convert. A refusal is shown in the
// confirmation box (title "確認", yes and no); its answer is not used.

QString Refusal_Exe(); // an executable
QString Refusal_NoPrinter(); // a document that must be printed, with no output printer set

void Show_Refusal(const QString& text);

// Converting a document by printing it to the output printer, whose port
// hands the print job back to this program. This version cannot print: the
// user is told so, the way refusals are shown, and nothing is produced.
void Print_Road_Unavailable();
