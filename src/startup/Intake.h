#pragma once

#include "settings/Context.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// Job intake: what the one job of this process is, and with which options.
// When the first argument names an existing file, that file is dispatched by
// type (the further arguments: the target, then words of which "BAT" and
// "END" end the process afterwards). Otherwise the arguments are option
// words, the print-capture file "PRINT.WTR" or a clipboard hand-off names
// the target, and the print job on `input` is converted; the image-to-PDF
// step and the multi-job rule follow.

// What the intake decided.
struct IntakeResult {
    QString fileName; // the name the main window opens on, "" when none
    QString path; // the result file, "" when nothing was produced
    bool parked = false; // a job of a multi-job print, left for the last job
    bool quit = false; // the process ends without the main window
    // The print job failed for a cause that can pass (jobCanPass): it is
    // to be tried again, kept in `kept` (see PsJobEnd) or by its queue.
    bool tryAgain = false;
    int failure = 0;
    QString kept;
};

IntakeResult jobIntake(Context& context, const QStringList& arguments, QIODevice& input);

// True when the first argument names an existing file: the file road.
bool namesDocument(const QStringList& arguments);

// One option word of the command line (trimmed, any letter case): PDF, TIF,
// JPG, PNG, BMP set the Format; PDFIMG the Format "TIF" and Pdf_Img; PDFA the
// Format "PDF" and Pdf_A; OCR sets Ocr; FAX the
// Format "TIF" and Compression "G3"; COLOR and MONO the Color, and the
// resolutions the Resolution, both as written but trimmed. Other words are
// ignored.
void applyCommandWord(ConversionSettings& settings, const QString& part);
// One option word of the print-capture file: the command-line words but
// PDF, TIF, JPG, PNG, BMP and PS for the Format, G3, PB and G4 for the
// Compression, END and BAT setting Batch.
void applyCaptureWord(ConversionSettings& settings, bool& Batch, const QString& field);

// Reads the print-capture file (one field a line: the target, then option
// words): sets Job_Target (a relative path is taken inside the output
// folder, not the current one),
// Job_Ps_Path and the options, and hands "J6420|" + the target's file name
// to the clipboard.
void readCaptureFile(Context& context);

// The target named by a clipboard hand-off "J6420|" + a path: the output
// folder, the path's base name and the format; "" for any other text.
QString clipHandoffTarget(const QString& clipText, const QString& outputFolder, const QString& format);
