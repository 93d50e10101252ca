/*
 * Cuts a page range from the source PDF, supplied by the source_ callback, into
 * "<base>-2.<suffix>" in the output folder, and keeps the extract's file name in extractName_. The
 * extract can then be opened, copied to the clipboard, written over the source, or deleted. run
 * removes any earlier extract first, then tries pdfPageRange; if that fails and the source needs a
 * password, it loads the security values and tries once more. Each change to the status, the
 * extract name or the page fields emits changed.
 */
#include "mainwin/PageExtraction.h"

#include "common/ClipText.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Shell.h"
#include "common/Strings.h"
#include "convert/PdfJob.h"
#include "pdfsec/PdfSecFile.h"
#include "pdfsec/PdfSecurityRuns.h"
#include "pdfsec/PdfTool.h"
#include "platform/Ui.h"
#include "settings/LineFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kProcedure = QStringLiteral("Form3");

bool exists(const QString& path)
{
    return Existfile(path) == 1;
}

int pageValue(const QString& text)
{
    // Text that is not a number counts as 0.
    return lineFileNumber(text).value_or(0);
}

} // namespace

PageExtraction::PageExtraction(Context& context, std::function<QString()> source, QObject* parent)
    : QObject(parent)
    , context_(context)
    , source_(std::move(source))
{
}

QString PageExtraction::extractPath() const
{
    return extractName_.isEmpty() ? QString() : outputFolder() + extractName_;
}

void PageExtraction::run()
{
    setStatus({});
    const QString source = source_();
    if (!exists(source))
        return;
    // For example, first "5" and last "3" become "5" and "5", so the range is never reversed.
    if (pageValue(lastPage) < pageValue(firstPage)) {
        lastPage = firstPage;
        Q_EMIT changed();
    }
    // The earlier extract goes first, so that a run that fails leaves none
    // behind.
    if (!extractName_.isEmpty()) {
        QFile::remove(extractPath());
        setExtractName({});
    }
    const QFileInfo sourceFile(source);
    // For example, source "report.v2.PDF" gives "report.v2-2.PDF" in the output folder.
    const QString extract
        = outputFolder() + sourceFile.completeBaseName() + QStringLiteral("-2.") + sourceFile.suffix();
    QString written;
    ToolOutcome outcome = extractFrom(source, extract, written);
    if (outcome.number != 0 && pdfNeedsPassword(source))
        outcome = extractWithPassword(source, extract, written);
    const bool made = outcome.number == 0;
    // Only the file name of what the tool wrote is kept. extractPath rebuilds the path in the
    // output folder.
    setExtractName(made ? QFileInfo(written).fileName() : QString());
    const QString answer = made ? QStringLiteral("OK") : QStringLiteral("NG");
    if (made)
        Msg_Box(context_.services, answer, Ui::YesNo, kConfirm);
    else
        reportFailure(context_.services,
            { outcome.number, answer + QStringLiteral(" : ページを切り出せませんでした。\n") + pdfToolSentence(outcome),
                outcome.description },
            kProcedure);
    setStatus(answer);
}

void PageExtraction::show()
{
    if (!extractName_.isEmpty())
        Open_Url(context_.services, extractPath());
}

void PageExtraction::clip()
{
    if (extractName_.isEmpty())
        return;
    const QString extract = extractPath();
    Clip_Text(context_.services, extract, 2);
    setStatus(QStringLiteral("Clip = ") + extract + u' ' + Num_Text(double(File_Len(extract))));
}

bool PageExtraction::save()
{
    const QString extract = extractPath();
    if (extract.isEmpty() || !exists(extract))
        return false;
    if (Msg_Box(context_.services, QStringLiteral("上書き保存します"), Ui::YesNo | Ui::DefaultNo, kConfirm) != Ui::Yes)
        return false;
    // The producer removes the source path and copies the extract into it. On failure the extract
    // stays and false is returned.
    PendingOutput replaced(source_());
    const Steps::Failure failure = replaced.produce([&](const QString& path) -> Steps::Failure {
        QFile::remove(path);
        if (!QFile::copy(extract, path))
            return { Err::DeviceIo, errDescription(Err::DeviceIo) + QStringLiteral(" : ") + extract };
        return {};
    });
    if (failure.number != 0) {
        ErrorReport(context_.services, failure.number, failure.description, kProcedure, false);
        return false;
    }
    // After the source has been replaced, the extract is deleted and listeners reload the source
    // through sourceReplaced.
    QFile::remove(extract);
    setExtractName({});
    Q_EMIT sourceReplaced();
    return true;
}

void PageExtraction::close()
{
    const QString extract = extractPath();
    if (extract.isEmpty() || !exists(extract))
        return;
    if (Msg_Box(context_.services, QStringLiteral("削除します = ") + extractName_, Ui::YesNo | Ui::DefaultNo, kConfirm)
        != Ui::Yes)
        return;
    QFile::remove(extract);
    setExtractName({});
}

QString PageExtraction::outputFolder() const
{
    return Path_AddSep(context_.settings.Output_Folder);
}

ToolOutcome PageExtraction::extractFrom(const QString& source, const QString& extract, QString& written)
{
    const ToolOutcome outcome = pdfPageRange(context_, source, firstPage, lastPage, extract, &written);
    // The first failure is only logged here. run shows the outcome of the last attempt.
    if (outcome.number != 0)
        Err_Log(context_.services, errMessage(context_.services, outcome.number, outcome.description, kProcedure));
    return outcome;
}

ToolOutcome PageExtraction::extractWithPassword(const QString& source, const QString& extract, QString& written)
{
    // The security values are loaded before the password retry, and that retry is the only one
    // that passes true.
    Pdf_Security_Load(context_);
    return pdfPageRange(context_, source, firstPage, lastPage, extract, &written, true);
}

void PageExtraction::setStatus(const QString& text)
{
    status_ = text;
    Q_EMIT changed();
}

void PageExtraction::setExtractName(const QString& name)
{
    extractName_ = name;
    Q_EMIT changed();
}
