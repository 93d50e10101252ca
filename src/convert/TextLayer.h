#pragma once

#include "settings/ConversionSettings.h"

#include <QString>

struct Services;

// Searchable text for pages that are only pictures (a fax, a scan): each
// page of a PDF result that shows no text of its own is rendered by
// Ghostscript, read by Tesseract (a module loaded only for this), and gets
// the words found as invisible text under its image, where the image shows
// them. Pages that show text stay as they are.

// The resolution pages are read at: KRV_OCR_RESOLUTION of the environment
// when it is a whole number from 100 to 600, else 300.
int textLayerResolution();

// The languages to read, as the settings give them ("jpn+eng" when empty).
QString textLayerLanguages(const ConversionSettings& settings);

// Gives the result at `pdf` its text layer when the settings ask for text
// recognition (Ocr 1) and the result is a PDF (by its extension). Pages are
// done one at a time, so that memory stays flat whatever their number; the
// progress window counts them, and キャンセル stops the run. The file is
// replaced only by a complete, checked PDF with as many pages. Answers 0
// (also when nothing was asked or every page shows text), else the number
// of the failure after reporting it (53: the module or the languages are
// not installed; 18: stopped by the user); the result then stays as it was.
int textLayerResult(const Services& services, const QString& pdf, const ConversionSettings& settings);
