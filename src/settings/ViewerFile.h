#pragma once

#include <QString>

struct Services;

// The viewer program set for a format in the settings window: the whole
// content of the viewer file <program folder>/<base name>_<format word>.VEW
// (the format word as the format list shows it, e.g. R3817_PDF.VEW); ""
// when the file is missing. "PDF/A" has the viewer of "PDF".
QString View_Soft_Get(const Services& services, const QString& formatWord);
// The viewer file of the format.
QString viewSoftPath(const Services& services, const QString& formatWord);
