/*
 * Holds the shown result's file name, the selected format and the status text, and emits a signal
 * whenever one of them is set. show, mail, save, deleteFile and quit first call matchFormatToFile,
 * so the format list follows the file's extension. convert rewrites settings.Format,
 * settings.Pdf_A and job.Job_Target for the new render and restores them only when the user stops
 * it. ownFiles_ records the files that Main and a successful convert produced, follows them
 * through File_Name_Change, and is what discardResult moves to the trash.
 */
#include "mainwin/MainActions.h"

#include "common/ClipText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileCopy.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Pickers.h"
#include "common/Process.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "common/Strings.h"
#include "convert/DocumentRoad.h"
#include "convert/PdfA.h"
#include "convert/PsJob.h"
#include "convert/TextLayer.h"
#include "convert/TiffPdf.h"
#include "delivery/Delivery.h"
#include "mainwin/FileNameChange.h"
#include "mainwin/TrashFile.h"
#include "pdfsec/PdfASecurity.h"
#include "pdfsec/PdfSecFile.h"
#include "pdfsec/PdfSecurityRuns.h"
#include "platform/CommandWords.h"
#include "platform/Ui.h"
#include "settings/SettingsFile.h"
#include "settings/ViewerFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kPdf = QStringLiteral("PDF");
const QString kPdfImg = QStringLiteral("PDFimg");
const QString kTif = QStringLiteral("TIF");

QString sizeText(const QString& path)
{
    return Num_Text(double(File_Len(path)));
}

bool exists(const QString& path)
{
    return Existfile(path) == 1;
}

// Each question here replaces or deletes a file: No is the default.
bool askedYes(const Services& services, const QString& question)
{
    return Msg_Box(services, question, Ui::YesNo | Ui::DefaultNo, kConfirm) == Ui::Yes;
}

} // namespace

// The first entry, TIF, is both the starting format and the fallback for any word not in the list.
// PDFimg renders TIFF pages and joins them into a PDF, while kPdfAFormatWord renders a PDF with
// Pdf_A set to 1.
const QStringList MainActions::kFormats = { kTif, kPdf, kPdfImg, QStringLiteral("BMP"), QStringLiteral("JPG"),
    QStringLiteral("PNG"), QStringLiteral("GIF"), kPdfAFormatWord };

// format_ starts at the first entry without emitting formatChanged.
MainActions::MainActions(Context& context, QObject* parent)
    : QObject(parent)
    , context_(context)
    , format_(kFormats.first())
{
}

void MainActions::Main(const QString& name)
{
    // The name is set first because currentPath below is built from fileName_.
    setFileName(name);
    ownFiles_.clear();
    // An empty name adds nothing, so ownFiles_ never holds the bare output folder.
    if (!name.isEmpty())
        ownFiles_ << currentPath();
    Pdf_Security_Load(context_);
    const ConversionSettings& settings = context_.settings;
    // Pdf_Img 1 outranks PDF/A, and PDF/A outranks settings.Format. selectFormat turns an unknown
    // Format into TIF.
    selectFormat(settings.Pdf_Img == 1 ? kPdfImg : pdfAChosen(settings) ? kPdfAFormatWord : settings.Format);
    showSize();
}

QString MainActions::currentPath() const
{
    return outputFolder() + fileName_;
}

void MainActions::selectFormat(const QString& word)
{
    // For example, "JPEG" is not in the list and becomes "TIF".
    const QString selected = kFormats.contains(word) ? word : kFormats.first();
    // An unchanged choice emits no signal.
    if (selected == format_)
        return;
    format_ = selected;
    Q_EMIT formatChanged(format_);
}

void MainActions::show()
{
    matchFormatToFile();
    const QString current = currentPath();
    if (!exists(current)) {
        Msg_Box(context_.services, QStringLiteral("ファイルがありません"), Ui::YesNo, kConfirm);
        return;
    }
    // The configured command may carry options of its own; the file stays
    // one argument whatever blanks its path holds. Without one for the
    // format, the desktop opens it.
    QStringList words
        = context_.settings.Img_View == 1 ? commandWords(View_Soft_Get(context_.services, format_)) : QStringList();
    // Only when Img_View is 1 and commandWords yields words: the first word is the program, and
    // the path is appended as the last argument.
    if (!words.isEmpty()) {
        const QString program = words.takeFirst();
        shellRunArgv(context_.services, program, words << current, 1, 1);
        return;
    }
    Open_Url(context_.services, current);
}

void MainActions::mail()
{
    matchFormatToFile();
    const QString current = currentPath();
    if (exists(current))
        Deliver_File(context_.services, context_.settings, current, fileName_);
}

void MainActions::save()
{
    matchFormatToFile();
    const QString current = currentPath();
    if (!exists(current)) {
        setStatus(QStringLiteral("not exist file ") + current);
        return;
    }
    ConversionSettings& settings = context_.settings;
    const PathParts file = Path_Split(current);
    // With no save folder yet, the dialog starts in the result's own folder.
    if (settings.Save_Folder.isEmpty())
        settings.Save_Folder = file.drive + file.folder;

    const QString answer
        = context_.services.ui->pickFile(kResultFileFilter, settings.Save_Folder, file.baseName + u'.' + file.ext);
    if (answer.isEmpty())
        return;
    // The copy keeps the file's own extension, whatever the dialog was given.
    const PathParts chosen = Path_Split(answer);
    // For example, a result "a.PDF" and a dialog answer "D:/x/b.txt" give "D:/x/b.PDF".
    const QString target = pathJoin(chosen.drive, chosen.folder, chosen.baseName + u'.' + file.ext);
    // Copying the file over itself would delete it.
    if (target == current)
        return;
    if (exists(target)) {
        if (!askedYes(context_.services, QStringLiteral("同じファイルが存在します．上書きしますか")))
            return;
        // The existing target is removed only after a yes, and before the copy.
        File_Kill(target);
    }
    File_cpy_Always(context_.services, current, target);

    const QString chosenFolder = chosen.drive + chosen.folder;
    // Settings are written only when the chosen folder differs from the stored one.
    if (chosenFolder != settings.Save_Folder) {
        settings.Save_Folder = chosenFolder;
        Save_Settings(context_.services, settings, context_.Settings_Path);
    }
}

// Answers false only when the user declines. A missing file still clears the name and answers
// true.
bool MainActions::deleteFile()
{
    matchFormatToFile();
    if (exists(currentPath())) {
        if (!askedYes(context_.services, QStringLiteral("削除します")))
            return false;
        discardResult();
    }
    setFileName(QString());
    return true;
}

void MainActions::quit()
{
    matchFormatToFile();
    // Asks only when the file exists. A no leaves every file in place.
    if (exists(currentPath()) && askedYes(context_.services, QStringLiteral("ファイルを削除します")))
        discardResult();
}

void MainActions::convert()
{
    ConversionSettings& settings = context_.settings;
    ConversionJob& job = context_.job;
    // Nothing to render from: said, not passed over in silence.
    const QString source = reconversionSource();
    if (source.isEmpty()) {
        Msg_Box(context_.services, QStringLiteral("変換元の PostScript がありません : ") + job.Job_Ps_Path, Ui::OkOnly,
            kConfirm);
        return;
    }
    setStatus(QStringLiteral("変換開始"));

    // The new result is named after the current one and, a derived name,
    // never replaces a file: it takes the first free number.
    const QString folder = outputFolder();
    const QString baseName = Path_BaseName(job.Job_Target);
    // Each candidate name is the current base name fitted with the new extension, inside the
    // output folder.
    const auto sibling = [&](const QString& extension) { return folder + Fit_Name(baseName, u'.' + extension); };
    const QString formerTarget = job.Job_Target;
    const QString formerFormat = settings.Format;
    const int formerPdfA = settings.Pdf_A;
    const bool pdfA = format_ == kPdfAFormatWord;
    // PDFimg renders TIF, and PDF/A renders PDF with Pdf_A 1. Every other word is passed on
    // unchanged.
    settings.Format = format_ == kPdfImg ? kTif : pdfA ? kPdf : format_;
    settings.Pdf_A = pdfA ? 1 : 0;
    // A PDFimg run is named with PDF, since its final product is a PDF.
    job.Job_Target = sibling(format_ == kPdfImg ? kPdf : settings.Format);
    // AsNew commits to a free name, so committedPath may differ from the target computed above.
    PendingOutput output(job.Job_Target, PendingOutput::Commit::AsNew, source);
    const int converted = format_ == kPdfImg ? pdfFromImages(source, output)
                                             : psFileConvert(context_.services, source, output, settings);
    // Stopped by the user: the window stays on what it showed, not on an
    // older file of the new name.
    if (converted == Err::UserInterrupt) {
        job.Job_Target = formerTarget;
        settings.Format = formerFormat;
        settings.Pdf_A = formerPdfA;
        setStatus(QStringLiteral("変換を取り消しました"));
        return;
    }
    // Only a successful run is recorded in ownFiles_ and gets a text layer. A failed run keeps the
    // new Format, Pdf_A and target.
    if (converted == 0) {
        job.Job_Target = output.committedPath();
        ownFiles_ << job.Job_Target;
        textLayerResult(context_.services, job.Job_Target, settings);
    }

    // Every outcome except a stop shows the file name of Job_Target.
    setFileName(Path_FileName(job.Job_Target));
    setStatus(QStringLiteral("変換終了 ") + sizeText(currentPath()));
}

void MainActions::File_Name_Change()
{
    // The path is taken before the rename because setFileName changes what currentPath returns.
    const QString before = currentPath();
    setFileName(::File_Name_Change(context_.services, fileName_, outputFolder(), context_.settings.Name_Fep));
    const qsizetype own = ownFiles_.indexOf(before);
    // The file keeps its place in ownFiles_ under its new path, so discardResult still finds it. A
    // cancelled rename writes back the same path.
    if (own >= 0)
        ownFiles_[own] = currentPath();
}

void MainActions::clip()
{
    const QString current = currentPath();
    Clip_Text(context_.services, current, 2);
    setStatus(QStringLiteral("Clip-ed = ") + current + u' ' + sizeText(current));
}

void MainActions::viewerII()
{
    const QString current = currentPath();
    if (!exists(current))
        return;
    // PDFimg results are PDFs, so they open in the PDF viewer. With no viewer configured, nothing
    // runs.
    const QString viewer = View_Soft_Get(context_.services, format_ == kPdfImg ? kPdf : format_);
    if (!viewer.isEmpty())
        Shell_run_Arg(context_.services, viewer, current, 1, 1);
}

void MainActions::openFolder()
{
    Explorer_Open(context_.services, outputFolder());
}

void MainActions::showSize()
{
    if (!fileName_.isEmpty())
        setStatus(fileName_ + QStringLiteral(" = ") + sizeText(currentPath()));
}

bool MainActions::pdfToolPresent() const
{
    return Pdf_Tool_Present(context_);
}

void MainActions::pdfSecurity()
{
    const QString current = currentPath();
    // The comparison is case-sensitive, so only names ending in upper-case "PDF" go on.
    if (!exists(current) || !current.endsWith(kPdf))
        return;
    // An encrypted PDF/A would be neither: the file stays as it is.
    if (isPdfAFile(current)) {
        Msg_Box(context_.services, pdfAUnencryptedText(current), Ui::OkOnly, kConfirm);
        setStatus(QStringLiteral("Security NG"));
        return;
    }
    setStatus(QStringLiteral("Security SET START"));
    QString message;
    // When the first encryption fails and decryption succeeds, encryption runs once more with a
    // cleared message.
    int result = PDF2ANGO(context_, current, message, 1);
    if (result != PdfRun::Done && PDF2UnANGO(context_, current, message, 0) == PdfRun::Done) {
        message.clear();
        result = PDF2ANGO(context_, current, message, 1);
    }
    // A window left without confirming encrypted nothing, and says so.
    if (result != PdfRun::Done)
        setStatus(QStringLiteral("Security NG"));
    else
        setStatus(
            message == PdfRun::NotConfirmed ? QStringLiteral("Security ") + message : QStringLiteral("Security OK"));
}

// The file is sent as a single local-file URL. A missing file gives null, so there is no drag.
std::unique_ptr<QMimeData> MainActions::dragData() const
{
    const QString current = currentPath();
    if (!exists(current))
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls({ QUrl::fromLocalFile(current) });
    return data;
}

QString MainActions::outputFolder() const
{
    return Path_AddSep(context_.settings.Output_Folder);
}

void MainActions::setFileName(const QString& name)
{
    if (name == fileName_)
        return;
    fileName_ = name;
    Q_EMIT fileNameChanged(fileName_);
}

void MainActions::setStatus(const QString& text)
{
    status_ = text;
    Q_EMIT statusChanged(status_);
}

// The extension is compared with the first three letters of the format. For example, format
// "PDFimg" and file "a.PDF" compare "PDF" with "PDF" and nothing changes, while "a.TIF" selects
// TIF.
void MainActions::matchFormatToFile()
{
    const QString extension = Path_Ext(currentPath());
    if (extension != format_.left(3))
        selectFormat(extension);
}

// The stored job comes first. The converted document is used only if it is PostScript and still
// exists.
QString MainActions::reconversionSource() const
{
    const ConversionJob& job = context_.job;
    if (exists(job.Job_Ps_Path))
        return job.Job_Ps_Path;
    if (!job.jobDocument.isEmpty() && inputKind(job.jobDocument) == InputKind::PostScript && exists(job.jobDocument))
        return job.jobDocument;
    return {};
}

int MainActions::pdfFromImages(const QString& source, PendingOutput& pdf)
{
    // The page images are a step of their own, apart from the user's files.
    const QTemporaryDir work;
    if (!work.isValid()) {
        reportFailure(context_.services, Err::PathFileAccess,
            QStringLiteral("作業フォルダを作れません : ") + work.errorString(),
            QStringLiteral("Form1 : ") + pdf.target());
        return Err::PathFileAccess;
    }
    // The TIFF takes the PDF's complete base name. For example, "a.b.PDF" gives "a.b.TIF".
    const QString tiff = work.filePath(QFileInfo(pdf.target()).completeBaseName() + u'.' + kTif);
    if (const int converted = psFileConvert(context_.services, source, tiff, context_.settings); converted != 0)
        return converted;
    return Tif_To_Pdf(context_.services, tiff, pdf);
}

void MainActions::discardResult()
{
    // Duplicates are removed, so a path listed twice is trashed once. An empty Job_Ps_Path is
    // skipped.
    QStringList files = ownFiles_;
    files << currentPath() << context_.job.Job_Ps_Path;
    files.removeDuplicates();
    QStringList kept;
    for (const QString& file : std::as_const(files)) {
        if (!file.isEmpty() && !Trash_File(context_.services, file))
            kept << file;
    }
    // Every refusal is collected and reported together in a single report.
    if (!kept.isEmpty())
        reportFailure(context_.services, Err::PathFileAccess,
            QStringLiteral("ゴミ箱に移せないため削除していません :\n") + kept.join(u'\n'),
            QStringLiteral("Trash_File : ") + kept.join(QStringLiteral(" , ")));
}
