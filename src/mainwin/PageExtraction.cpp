#include "mainwin/PageExtraction.h"

#include "common/ClipText.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Shell.h"
#include "common/Strings.h"
#include "pdfsec/PdfSecFile.h"
#include "pdfsec/PdfSecurityRuns.h"
#include "pdfsec/PdfTool.h"
#include "platform/Ui.h"
#include "settings/LineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kProcedure = QStringLiteral("Form3");

bool exists(const QString& path)
{
    return Existfile(path) == 1;
}

int pageValue(const QString& text)
{
    return LineFile_Number(text).value_or(0);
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
    if (pageValue(lastPage) < pageValue(firstPage)) {
        lastPage = firstPage;
        Q_EMIT changed();
    }
    const QFileInfo sourceFile(source);
    const QString name = sourceFile.completeBaseName() + QStringLiteral("-2.") + sourceFile.suffix();
    const QString extract = outputFolder() + name;
    ToolOutcome outcome = extractFrom(source, extract);
    if (outcome.number != 0)
        outcome = extractFromPlainCopy(source, extract);
    const bool made = outcome.number == 0;
    setExtractName(made ? name : QString());
    const QString answer = made ? QStringLiteral("OK") : QStringLiteral("NG");
    if (made)
        Msg_Box(answer, Ui::YesNo, kConfirm);
    else if (outcome.number != PdfRun::ToolMissing) // reported already
        Report_Failure(
            { outcome.number, QStringLiteral("ページを切り出せませんでした。\n") + Pdf_Tool_Sentence(outcome),
                outcome.description },
            kProcedure);
    setStatus(answer);
}

void PageExtraction::show()
{
    if (!extractName_.isEmpty())
        Open_Url(extractPath());
}

void PageExtraction::clip()
{
    if (extractName_.isEmpty())
        return;
    const QString extract = extractPath();
    Clip_Text(extract, 2);
    setStatus(QStringLiteral("Clip = ") + extract + u' ' + Num_Text(double(File_Len(extract))));
}

bool PageExtraction::save()
{
    const QString extract = extractPath();
    if (extract.isEmpty() || !exists(extract))
        return false;
    if (Msg_Box(QStringLiteral("上書き保存します"), Ui::YesNo, kConfirm) != Ui::Yes)
        return false;
    PendingOutput replaced(source_());
    const Steps::Failure failure = replaced.produce([&](const QString& path) -> Steps::Failure {
        QFile::remove(path);
        if (!QFile::copy(extract, path))
            return { Err::DeviceIo, Err_Description(Err::DeviceIo) + QStringLiteral(" : ") + extract };
        return {};
    });
    if (failure.number != 0) {
        ErrorReport(failure.number, failure.description, kProcedure, false);
        return false;
    }
    QFile::remove(extract);
    setExtractName({});
    return true;
}

void PageExtraction::close()
{
    const QString extract = extractPath();
    if (extract.isEmpty() || !exists(extract))
        return;
    if (Msg_Box(QStringLiteral("削除します = ") + extractName_, Ui::YesNo, kConfirm) != Ui::Yes)
        return;
    QFile::remove(extract);
    setExtractName({});
}

QString PageExtraction::outputFolder() const
{
    return Path_AddSep(context_.settings.Output_Folder);
}

ToolOutcome PageExtraction::extractFrom(const QString& pdf, const QString& extract)
{
    const ToolOutcome outcome = Pdf_Page_Range(context_, pdf, firstPage, lastPage, extract);
    if (outcome.number != 0)
        Err_Log(Err_Message(outcome.number, outcome.description, kProcedure));
    return outcome;
}

ToolOutcome PageExtraction::extractFromPlainCopy(const QString& source, const QString& extract)
{
    Pdf_Security_Load(context_);
    const QString procedure = QStringLiteral("PDF2UnANGO");
    if (!QFileInfo(Pdf_Decrypt_Tool(context_)).isFile()) {
        ErrorReport(PdfRun::ToolMissing, QStringLiteral("暗号設定ソフトウェアが指定されていません"), procedure, true);
        return { PdfRun::ToolMissing, {} };
    }
    // Private to this user; the plain copy goes with the folder.
    const QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.pdf"));
    const ToolOutcome decrypted = folder.isValid() ? Pdf_Decrypt_Into(context_, source, plain)
                                                   : ToolOutcome { Err::DeviceIo, folder.errorString() };
    // A failed decryption is told with the extraction's failure.
    if (decrypted.number != 0)
        return decrypted;
    return extractFrom(plain, extract);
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
