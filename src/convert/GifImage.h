#pragma once

#include "convert/ToolFailure.h"

#include <QString>

// A BMP as Ghostscript's bmp devices write it, saved as a GIF with a palette
// of at most 256 colours (8 bits per pixel). Only the file's first image is
// read, so a multi-page rendering gives the first page. Answers number 0, or
// the error number of the failing step with its description: the BMP cannot
// be read (a system error number), is not a BMP (Err::ToolFailed), the GIF
// writer's module cannot be loaded (Err::FileNotFound, naming the module and
// why), or the GIF cannot be written; a failure writes no GIF.
ToolOutcome Bmp_To_Gif(const QString& bmp, const QString& gif);
