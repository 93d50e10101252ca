#pragma once

#include <QString>

// The viewer command configured for a format word (as the format list shows
// it): the whole content of <program folder>/<base name>_<word>.VEW, "" when
// the file is missing.
QString View_Soft_Get(const QString& word);
