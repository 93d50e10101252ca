#pragma once

#include "convert/ToolFailure.h"

#include <QString>

// A BMP as Ghostscript's bmp devices write it, saved as a GIF of 8 bits per
// pixel (a palette of 256 entries, colours reduced to fit). Only the file's
// first image is read, so a multi-page rendering gives the first page.
// Answers number 0, or the error number of the failing step: the BMP cannot
// be read (a system error number) or is not a BMP (Err::ToolFailed), described
// "LEAD ｴﾗｰ: '<number>' - ﾌｧｲﾙ '<BMP>.のﾛｰﾄﾞ中にｴﾗｰ発生"; the GIF cannot be
// written, described the same with the GIF and "のSave中にｴﾗｰ発生"; the GIF
// writer's module cannot be loaded (Err::FileNotFound, naming the module and
// why). A failure writes no GIF.
ToolOutcome bmpToGif(const QString& bmp, const QString& gif);
