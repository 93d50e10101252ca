#pragma once

#include "settings/Context.h"

#include <QString>

struct Services;

// The PDF security file: one per installation, in the program's folder,
// named after the executable ("R3817_PDF.SEC"). It holds the nine values of
// the PDF security record, the second being the PDF tool's path
// (ConversionSettings::Pdf_Ango_Soft), each followed by CR LF, scrambled as
// one text with the settings key. It is readable by its owner only and
// replaced whole, so a failed save keeps the old one.

QString pdfSecPath(const Services& services);

// The ConcatPDF beside the running program, the tool a fresh installation uses.
QString pdfBundledTool(const Services& services);
// DecryptPDF, in the folder of the configured ConcatPDF.
QString pdfDecryptTool(const Context& context);
// Whether the configured ConcatPDF exists.
bool Pdf_Tool_Present(const Context& context);

// Reads the file into the record: each line present sets its value (numbers
// by their leading value); a missing or empty file switches encryption off
// and changes nothing else. A tool path left empty names the bundled tool.
void Pdf_Security_Read(Context& context);
// Pdf_Security_Read, unless this process has read the file already: what it
// holds in memory since then stays.
void pdfSecurityReadOnce(Context& context);
// Pdf_Security_Read; then, when encryption is switched on but no master
// password is kept and the tool exists, tells the user and opens the PDF
// security window, whose confirmed values are kept in memory.
void Pdf_Security_Load(Context& context);
// The PDF security window on the record's values. Answers true when the user
// confirmed: the record then holds the confirmed values, and encryption is
// switched on (the window's "暗号化" is always checked).
bool pdfSecurityAsk(Context& context, bool modal);
// Writes the record. Answers 0 or the number of the failure it reported.
int Pdf_Security_Save(const Context& context);
