/*
 * Drives the PDF tool runs behind encryption, decryption, joining and page extraction. Each entry
 * point checks its input, loads the PDF security values where needed, builds a PdfToolCall and
 * hands it to pdfToolWrite. The call's argument list is given the temporary output path, and its
 * secrets are the passwords. When encryption fails, PDF2ANGO falls back on PDF2UnANGO and tries
 * once more. Failures become a message and an error report through pdfToolSentence, with the
 * tool's raw words passed only as the report's description.
 */
#include "pdfsec/PdfSecurityRuns.h"

#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/PendingOutput.h"
#include "pdfsec/PdfSecFile.h"
#include "pdfsec/PdfTool.h"
#include "platform/Ui.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kFromInput = QStringLiteral("-");
const QString kToolMissing = QStringLiteral("暗号設定ソフトウェアが指定されていません");
const QStringList kPermissionWords = { QStringLiteral("printing"), QStringLiteral("modify-contents"),
    QStringLiteral("copy"), QStringLiteral("modify-annotations") };

bool isPdfName(const QString& path)
{
    // "a.pdf" and "b.PDFX" pass and "c.pd" does not: only the first three letters of the extension
    // count, in any case.
    return QFileInfo(path).suffix().left(3).toUpper() == QStringLiteral("PDF");
}

// The permission words the settings grant, in the tool's order; anything
// else in the text is no argument of the tool.
QStringList permissionArguments(const QString& permissions)
{
    // Example: "copy printing foo" gives printing then copy; foo and repeated spaces drop out.
    const QStringList given = permissions.split(u' ', Qt::SkipEmptyParts);
    QStringList granted;
    for (const QString& word : kPermissionWords) {
        if (given.contains(word))
            granted << word;
    }
    return granted;
}

ToolOutcome encrypt(const Context& context, const QString& path)
{
    const PdfSecuritySettings& security = context.pdfSecurity;
    const QStringList permissions = permissionArguments(security.Pdf_Permissions);
    const PdfToolCall call { context.settings.Pdf_Ango_Soft,
        [&](const QString& output) {
            // The two "-" take the user and then the master password from standard input, in the
            // order of the secrets below, e.g. /security 256 - - printing /outfile <temporary>
            // <path>.
            return QStringList { QStringLiteral("/security"), QStringLiteral("256"), kFromInput, kFromInput }
            + permissions + QStringList { QStringLiteral("/outfile"), output, path };
        },
        { security.Pdf_User_Passwd, security.Pdf_Master_Passwd } };
    return pdfToolWrite(context.services, call, path);
}

// The run's report: the message, what the user is to do, and the tool's own
// words in the error log only.
void reportFailedRun(
    const Services& services, const QString& message, const ToolOutcome& outcome, const QString& procedure)
{
    ErrorReport(services, PdfRun::ToolFailed, message + QStringLiteral(" : ") + pdfToolSentence(outcome), procedure,
        false, outcome.description);
}

} // namespace

int PDF2ANGO(Context& context, const QString& path, QString& message, int ask)
{
    // Only this check fills the message; an existing file with a wrong extension returns NotPdf
    // and leaves the message untouched.
    if (Existfile(path) != 1) {
        message = QStringLiteral("not Exist = ") + path;
        return PdfRun::NotPdf;
    }
    if (!isPdfName(path))
        return PdfRun::NotPdf;
    Pdf_Security_Load(context);
    PdfSecuritySettings& security = context.pdfSecurity;
    // ask = 1 is written into the loaded values in the context, so the checks below treat it like
    // a stored Pdf_Ask.
    if (ask == 1)
        security.Pdf_Ask = 1;
    // Asked for, the window decides: confirming it switches encryption on.
    if (security.Pdf_Ango_Chk <= 0 && security.Pdf_Ask != 1)
        return PdfRun::Done;
    // The tool is checked before the window opens, so a missing tool is reported without asking
    // for any password.
    if (!Pdf_Tool_Present(context)) {
        message = kToolMissing;
        ErrorReport(context.services, PdfRun::ToolMissing, message, QStringLiteral("PDF2ANGO"), true);
        return PdfRun::ToolMissing;
    }
    if (security.Pdf_Ask == 1 && !pdfSecurityAsk(context, false)) {
        message = PdfRun::NotConfirmed;
        return PdfRun::Done;
    }
    // Read again after the window: a run follows only when the encryption flag is on at this
    // point.
    if (security.Pdf_Ango_Chk <= 0)
        return PdfRun::Done;

    ToolOutcome outcome = encrypt(context, path);
    // The input may be encrypted already: once it is plain, one more try.
    if (outcome.number != 0 && PDF2UnANGO(context, path, message, 1) == PdfRun::Done)
        outcome = encrypt(context, path);
    // If the retry also fails, or decryption itself failed and reported, any message PDF2UnANGO
    // set is replaced with the encryption one.
    if (outcome.number == 0)
        return PdfRun::Done;
    message = QStringLiteral("暗号化エラー ") + QFileInfo(path).fileName();
    reportFailedRun(context.services, message, outcome, QStringLiteral("PDF2ANGO"));
    return PdfRun::ToolFailed;
}

int PDF2UnANGO(Context& context, const QString& path, QString& message, int loaded)
{
    if (Existfile(path) != 1 || !isPdfName(path))
        return PdfRun::NotPdf;
    // PDF2ANGO passes 1, having loaded the values itself.
    if (loaded == 0)
        Pdf_Security_Load(context);
    if (!QFileInfo(pdfDecryptTool(context)).isFile()) {
        message = kToolMissing;
        ErrorReport(context.services, PdfRun::ToolMissing, message, QStringLiteral("PDF2UnANGO"), true);
        return PdfRun::ToolMissing;
    }
    // Source and output are the same path, so the decrypted file takes the input's place only once
    // the run has succeeded.
    const ToolOutcome outcome = pdfDecryptInto(context, path, path);
    if (outcome.number == 0)
        return PdfRun::Done;
    message = QStringLiteral("解除エラー ") + QFileInfo(path).fileName();
    reportFailedRun(context.services, message, outcome, QStringLiteral("PDF2UnANGO"));
    return PdfRun::ToolFailed;
}

void Pdf_Concat_Add(Context& context, const QString& target, const QString& source)
{
    if (Existfile(target) != 1) {
        // A missing target gets a copy of the source through the same temporary-and-commit path,
        // so no tool is needed.
        PendingOutput copy(target);
        const Steps::Failure failure = copy.produce([&](const QString& path) -> Steps::Failure {
            // The reserved temporary is cleared first, because QFile::copy does not overwrite an
            // existing file.
            QFile::remove(path);
            if (!QFile::copy(source, path))
                return { Err::FileNotFound, source };
            return {};
        });
        if (failure.number != 0)
            ErrorReport(context.services, failure.number, failure.description, QStringLiteral("Pdf_Concat_Add"), false);
        return;
    }
    Pdf_Security_Load(context);
    if (!Pdf_Tool_Present(context)) {
        Msg_Box(
            context.services, QStringLiteral("ConcatPDFをインストールしてください"), Ui::YesNo, QStringLiteral("確認"));
        return;
    }
    const PdfToolCall call { context.settings.Pdf_Ango_Soft,
        [&](const QString& output) {
            // The tool reads target then source and writes the join into the temporary, which then
            // replaces target.
            return QStringList { QStringLiteral("/outfile"), output, target, source };
        },
        {} };
    const ToolOutcome outcome = pdfToolWrite(context.services, call, target);
    if (outcome.number != 0)
        ErrorReport(context.services, outcome.number,
            QStringLiteral("結合エラー ") + QFileInfo(target).fileName() + QStringLiteral(" : ")
                + pdfToolSentence(outcome),
            QStringLiteral("Pdf_Concat_Add"), false, outcome.description);
}

ToolOutcome pdfPageRange(const Context& context, const QString& source, const QString& first, const QString& last,
    const QString& output, QString* written, bool withPassword)
{
    const QStringList password = withPassword ? QStringList { QStringLiteral("/password"), kFromInput } : QStringList();
    const PdfToolCall call { context.settings.Pdf_Ango_Soft,
        [&](const QString& extract) {
            // Pages 2 to 5 of doc.pdf become the argument doc.pdf#2-5; with the password, the list
            // starts with /password -, which is fed the master password.
            return password + QStringList { QStringLiteral("/outfile"), extract, source + u'#' + first + u'-' + last };
        },
        withPassword ? QStringList { context.pdfSecurity.Pdf_Master_Passwd } : QStringList() };
    // With written given, AsNew leaves an existing output alone and commits under the first free
    // name instead.
    return pdfToolWrite(context.services, call, output,
        written ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace, written);
}

ToolOutcome pdfDecryptInto(const Context& context, const QString& source, const QString& output)
{
    const PdfToolCall call { pdfDecryptTool(context),
        [&](const QString& written) {
            // /password - reads the master password from standard input; the tool reads source and
            // writes the temporary that later replaces output.
            return QStringList { QStringLiteral("/password"), kFromInput, source, written };
        },
        { context.pdfSecurity.Pdf_Master_Passwd } };
    return pdfToolWrite(context.services, call, output);
}
