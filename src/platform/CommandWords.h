#pragma once

#include <QString>
#include <QStringList>

// The words of a command line as users write them (viewer commands): split
// at blanks, a double-quoted group one word, three quotes one literal quote,
// as the process layer splits them.
QStringList commandWords(const QString& commandLine);
