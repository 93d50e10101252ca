#pragma once

#include "settings/ConversionSettings.h"

#include <QString>

struct Services;

// The user's settings file: 24 lines in code page 932, CR LF between them,
// followed by the lines of the later options while one of them is used,
// the last without a line end; the groupware password scrambled with the
// settings key. Numbers are written as decimal integers and read by their
// leading numeric value. The file is readable by its owner only.

// Overwrites each field whose line is present, then gives an empty Bq_Url and
// Bbs_Name their defaults; a missing file changes nothing.
void Load_Settings(const Services& services, ConversionSettings& settings, const QString& path);
// Writes the 24 lines anew, and the later options' lines while one of them is
// not at its default; failures are reported by the whole-file writer.
// Answers 0 or the number of the failure the write was left with.
int Save_Settings(const Services& services, const ConversionSettings& settings, const QString& path);

// The default Bq_Url: the BQ server's bulletin-board program.
QString settingsDefaultBqUrl();
