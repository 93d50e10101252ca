#pragma once

#include <QString>

class OcrWork;
class PdfWork;
class TiffWork;

// The PDF and TIFF work of their modules (convert/formats) and the text
// recognition of its own (convert/ocr), each loaded when
// a job first needs it and kept for the life of the program. Null when the
// module could not be had: `failure` then says so in the user's words,
// naming the file and why, and the step that needed it fails.
PdfWork* pdfWork(QString& failure);
TiffWork* tiffWork(QString& failure);
OcrWork* ocrWork(QString& failure);
