#pragma once

#include <QString>

// Documents the program does not convert. A refusal is shown in the
// confirmation box (title "確認", yes and no); its answer is not used.

QString Refusal_Exe(); // an executable
QString Refusal_NoPrinter(); // a document that must be printed, with no output printer set

void Show_Refusal(const QString& text);
