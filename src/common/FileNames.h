#pragma once

#include <QString>

// Names the program makes must fit the file system: a Linux file name holds
// 255 bytes, and Japanese characters take three bytes each in UTF-8.

inline constexpr int kNameBytes = 255;

// `stem` cut on a character boundary (never inside a multi-byte character or
// a surrogate pair) so that stem + tail takes at most 255 bytes of UTF-8;
// `tail` (a date, a number, an extension) is kept whole.
QString Fit_Name(const QString& stem, const QString& tail);

// A file name made from outside text (a job title): control characters
// (NUL included) removed, leading dots replaced by full-width ones, so that
// no generated name is hidden.
QString cleanNameChars(const QString& text);
