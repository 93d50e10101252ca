#pragma once

#include "common/PendingOutput.h"
#include "convert/ToolFailure.h"

#include <QString>
#include <QStringList>

#include <functional>

struct Services;

// One run of our PDF tools (ConcatPDF, DecryptPDF). Passwords reach the tool
// on its standard input, one line each, where its arguments hold "-"; they
// are never on its command line, in a log or in a message.
struct PdfToolCall {
    QString program;
    // The arguments, given the path the tool is to write its output to.
    std::function<QStringList(const QString& output)> arguments;
    QStringList secrets; // the lines of its standard input, in order
};

// Runs the tool into a unique temporary beside `target` and, when the tool
// ended well and left a whole PDF there, commits it as `mode` says: renamed
// over `target` at once, or under its first free name. Otherwise `target` is
// as it was and the outcome holds the tool's words (secrets masked); the
// temporary is removed either way. `written` receives the file written.
ToolOutcome pdfToolWrite(const Services& services, const PdfToolCall& call, const QString& target,
    PendingOutput::Commit mode = PendingOutput::Commit::Replace, QString* written = nullptr);

// What the user is told of a failed run, in one or two Japanese sentences:
// the failures the tools name (a wrong or missing password, a damaged input,
// a range past the end, an output that cannot be written) each in its own
// words, any other in general ones. The tool's words stay in the outcome.
QString pdfToolSentence(const ToolOutcome& outcome);
