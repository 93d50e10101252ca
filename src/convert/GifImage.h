#pragma once

#include <QString>

// A BMP as Ghostscript's bmp devices write it, saved as a GIF with a palette
// of at most 256 colours (8 bits per pixel). Only the file's first image is
// read, so a multi-page rendering gives the first page. Answers 0, or the
// error number of the failing step: the BMP cannot be read (a system error
// number), is not a BMP (Err::ToolFailed), or the GIF cannot be written;
// a failure writes no GIF.
int Bmp_To_Gif(const QString& bmp, const QString& gif);
