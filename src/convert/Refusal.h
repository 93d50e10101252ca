#pragma once

#include <QString>

struct Services;

// Documents the program does not convert. A refusal is shown in the
// confirmation box (title "確認", yes and no); its answer is not used.

QString refusalExe(); // an executable
QString refusalNoPrinter(); // a document that must be printed, with no output printer set
QString refusalOwnTarget(); // a target that is the input itself

void showRefusal(const Services& services, const QString& text);
// True when `target` is the file `input` itself (a run would destroy what it
// reads); the refusal is then shown and written to the error log.
bool refusedAsOwnTarget(const Services& services, const QString& input, const QString& target);
