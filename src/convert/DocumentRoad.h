#pragma once

#include "common/PendingOutput.h"
#include "settings/ConversionSettings.h"

#include <QString>

#include <functional>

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
InputKind Input_Kind(const QString& path);

// The answer of a road that converted nothing: a refusal, or a print that
// left no result.
inline constexpr int kNothingConverted = -1;

// The road of the document's kind. PostScript is converted into the target
// (Ps_File_Convert), committed as `mode` says (a derived name AsNew, never
// the document itself), unless the target is the document itself; `target`
// then names the file written. An executable is refused. Any other document
// goes to `print`, which is given its kind and the output printer: the
// settings' Printer, or when none is set the installed output printer
// (Installed_Output_Printer, named to the user in a passing notice); with
// neither it is refused. A refusal is shown (Show_Refusal) and answers
// kNothingConverted; else the answer is the conversion's or `print`'s.
int Document_Convert(const Services& services, const QString& document, QString& target, PendingOutput::Commit mode,
    const ConversionSettings& settings, const std::function<int(InputKind kind, const QString& printer)>& print);
