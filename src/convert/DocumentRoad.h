#pragma once

#include "common/PendingOutput.h"
#include "settings/ConversionSettings.h"

#include <QString>

struct Services;

// Documents named for conversion, as opposed to print jobs: what they are
// and which road each kind takes.

// What a document is, by its extension in any letter case.
enum class InputKind {
    PostScript, // ".PS": Ghostscript converts it
    Executable, // ".EXE": never converted
    Workbook, // ".XLS": printed as a spreadsheet
    Document, // anything else: printed
};
InputKind inputKind(const QString& path);

// The answer of a road that converted nothing: a refusal, or a print that
// left no result.
inline constexpr int kNothingConverted = -1;

// The road a named document takes, by its kind.
struct DocumentRoad {
    enum Road {
        Convert, // PostScript: documentConvert
        Print, // any other document: printed on `printer`
        Refused, // an executable, or a document to print with no output printer
    };
    Road road = Refused;
    InputKind kind = InputKind::Document;
    QString printer; // the output printer of the print road
};

// Decides the road of the document's kind. An executable is refused. Any
// document but PostScript is printed on the output printer: the settings'
// Printer, or when none is set the installed output printer
// (installedOutputPrinter, named to the user in a passing notice); with
// neither it is refused. A refusal is shown (showRefusal).
DocumentRoad documentRoad(const Services& services, const QString& document, const ConversionSettings& settings);

// Converts a PostScript document into the target (psFileConvert),
// committed as `mode` says (a derived name AsNew, never the document
// itself), and gives the result its text layer; `target` then names the file
// written. Answers 0 or the converter's error number.
int documentConvert(const Services& services, const QString& document, QString& target, PendingOutput::Commit mode,
    const ConversionSettings& settings);
