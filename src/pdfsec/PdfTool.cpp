#include "pdfsec/PdfTool.h"

#include "common/ErrorNumbers.h"
#include "common/Process.h"

#include <QFile>

namespace {

const QByteArray kPdfHeader = QByteArrayLiteral("%PDF-");
const QString kMasked = QStringLiteral("****");

bool holdsPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kPdfHeader.size()) == kPdfHeader;
}

// Nothing the tool printed may show a password.
ToolOutcome masked(ToolOutcome outcome, const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            outcome.description.replace(secret, kMasked);
    }
    return outcome;
}

// A line break would split a password into two answers.
bool fitsOneLine(const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        if (secret.contains(u'\n') || secret.contains(u'\r'))
            return false;
    }
    return true;
}

} // namespace

ToolOutcome Pdf_Tool_Write(const PdfToolCall& call, const QString& target, PendingOutput::Commit mode, QString* written)
{
    if (!fitsOneLine(call.secrets))
        return { Err::InvalidCall, QStringLiteral("パスワードに改行は使えません") };
    PendingOutput output(target, mode);
    if (const Steps::Failure reserved = output.reserve(); reserved.number != 0)
        return reserved;
    // The name is the output's own; the tool creates the file itself, as it
    // would any output it is given.
    QFile::remove(output.path());
    RunConditions conditions;
    for (const QString& secret : call.secrets)
        conditions.standardInput += secret.toUtf8() + '\n';
    const ProgramRun run = Run_Program(call.program, call.arguments(output.path()), conditions);
    ToolOutcome outcome = Tool_Outcome(run, output.path());
    if (outcome.number == 0 && !holdsPdf(output.path()))
        outcome = Tool_Failure(QStringLiteral("出力ファイルが PDF ではありません : ") + target);
    if (outcome.number == 0)
        outcome = output.commit();
    if (written)
        *written = output.committedPath();
    return masked(outcome, call.secrets);
}
