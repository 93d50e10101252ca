/*
 * Carries out the settings window's actions on a SettingsFormFields record. Main fills it from the
 * settings file, the context and the installed output printer; the button handlers edit it or call
 * a service; save copies it into the context's settings and writes the files. stored_ keeps what
 * Main loaded, so that untouched check boxes give back their original numbers. Optional windows
 * arrive as callbacks in SettingsWindows, and a missing one is told to the user instead of being
 * run.
 */
#include "settings/SettingsForm.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Process.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "common/WholeFile.h"
#include "platform/Ui.h"
#include "settings/Launchers.h"
#include "settings/OutputPrinter.h"
#include "settings/SettingsFile.h"
#include "settings/ViewerFile.h"

#include <QFileInfo>

#include <utility>

namespace {

const QString kConfirm = QStringLiteral("確認");
const QString kRegister = QStringLiteral("登録");
const QString kRemove = QStringLiteral("削除");
// Programs here have no extension to filter by.
const QString kProgramFilter = QStringLiteral("プログラム|*");

// A check box over a stored number shows whether the program acts on the
// number; left as it was shown, it gives back the number it was shown from.
bool isOne(int number)
{
    return number == 1;
}
bool isAboveZero(int number)
{
    return number > 0;
}
// Gives back shownFrom when the box still shows what acts made of it, and otherwise 0 or 1. For
// example, Mail_To_Check stored as 2 shows unchecked and, left so, saves 2, while checking it
// saves 1.
int checkedNumber(bool checked, int shownFrom, bool (*acts)(int))
{
    return checked == acts(shownFrom) ? shownFrom : int(checked);
}

// An unset or empty environment variable falls back to the built-in page.
QString pageSetting(const char* variable, const QString& vendorPage)
{
    const QString configured = qEnvironmentVariable(variable);
    return configured.isEmpty() ? vendorPage : configured;
}

const QString kPdfSecurityData = QStringLiteral("PDFセキュリティ設定");

// Names what could not be written.
void tellUnsaved(const Services& services, const QStringList& unsaved)
{
    Msg_Box(services, QStringLiteral("保存できませんでした :\n") + unsaved.join(u'\n'), Ui::OkOnly, kConfirm);
}

} // namespace

const QStringList SettingsForm::kNameModes = { QStringLiteral("自動"), QStringLiteral("手動") };
// kPdfAFormatWord is offered as a format, but save stores it as Format "PDF" with Pdf_A set to 1.
const QStringList SettingsForm::kFormats = { QStringLiteral("TIF"), QStringLiteral("PDF"), QStringLiteral("PDFimg"),
    QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"), kPdfAFormatWord };
const QStringList SettingsForm::kCompressions = { QStringLiteral("G4"), QStringLiteral("G3"), QStringLiteral("PB") };
const QStringList SettingsForm::kResolutions = { QStringLiteral("72"), QStringLiteral("90"), QStringLiteral("100"),
    QStringLiteral("180"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("360"), QStringLiteral("400"),
    QStringLiteral("600"), QStringLiteral("720"), QStringLiteral("1200") };
const QStringList SettingsForm::kColors = { QStringLiteral("mono"), QStringLiteral("color") };
const QStringList SettingsForm::kNameFeps = { QStringLiteral("する"), QStringLiteral("なし") };
const QStringList SettingsForm::kBbsTypes = { QStringLiteral("BBS"), QStringLiteral("FAQ"), QStringLiteral("MAL") };
const QStringList SettingsForm::kBbsPositions = { QStringLiteral("最下") };
const QStringList SettingsForm::kBbsIds = { QStringLiteral("01"), QStringLiteral("FAX"), QStringLiteral("YYYY"),
    QStringLiteral("01_YYYY"), QStringLiteral("FAX_YYYY") };

void windowUnavailable(const Services& services, const QString& window)
{
    Msg_Box(services, window + QStringLiteral(" はまだ使えません"), Ui::OkOnly, kConfirm);
}

QString adobeReaderPage()
{
    return pageSetting("KRV_ADOBE_READER_URL", QStringLiteral("https://get.adobe.com/jp/reader/"));
}

QString pdfXChangePage()
{
    return pageSetting(
        "KRV_PDF_XCHANGE_URL", QStringLiteral("https://forest.watch.impress.co.jp/library/software/pdfxchange/"));
}

SettingsForm::SettingsForm(Context& context, SettingsWindows windows)
    : context_(context)
    , windows_(std::move(windows))
{
}

void SettingsForm::Main()
{
    // The check runs only when the callback is given, and Main goes on filling the fields whatever
    // the answer to this Yes/No question.
    if (windows_.ghostscriptFound && !windows_.ghostscriptFound())
        Msg_Box(context_.services, QStringLiteral("GS-Setup を実行してください"), Ui::YesNo, kConfirm);

    fields_.caption = QStringLiteral("設定:") + context_.Settings_Path;

    // Lines 1 to 12 as the file holds them; without the file, or past its
    // end, the values the program starts with. Every value is shown as it is,
    // so that saving what was not touched writes it back unchanged.
    ConversionSettings& settings = context_.settings;
    // stored_ is reset before loading, so lines missing from the file read as the program's
    // defaults rather than as earlier values.
    stored_ = ConversionSettings();
    Load_Settings(context_.services, stored_, context_.Settings_Path);
    // Of the first lines, only Output_Folder goes into the context here; the others stay in
    // fields_ until save.
    settings.Output_Folder = stored_.Output_Folder;
    fields_.nameMode = stored_.Name_Mode;
    // When pdfAChosen holds for the loaded record, the list shows kPdfAFormatWord, which save
    // turns back into Format "PDF" and Pdf_A.
    fields_.format = pdfAChosen(stored_) ? kPdfAFormatWord : stored_.Format;
    fields_.compression = stored_.Compression;
    fields_.resolution = stored_.Resolution;
    fields_.color = stored_.Color;
    fields_.printer = stored_.Printer;
    // With none chosen, the output printer the installation added is
    // proposed; "保存" keeps it.
    if (fields_.printer.isEmpty() && context_.services.printers)
        fields_.printer = installedOutputPrinter(*context_.services.printers);
    fields_.autoConv = isOne(stored_.Auto_Conv);
    fields_.imgView = isOne(stored_.Img_View);
    fields_.nameFep = stored_.Name_Fep;
    fields_.mailTo = stored_.Mail_To;
    fields_.mailToCheck = isOne(stored_.Mail_To_Check);
    fields_.ocr = isOne(stored_.Ocr);
    fields_.ocrLanguages = stored_.Ocr_Languages;

    // Opened before the main window, the process may not have read the PDF
    // security data yet, which "保存" writes back.
    if (windows_.readPdfSecurity)
        windows_.readPdfSecurity();
    // File_Date comes from the context after the PDF security read, not from the file. It is
    // copied into stored_ so that save's checkedNumber compares against the value the box was
    // shown from.
    stored_.File_Date = settings.File_Date;
    fields_.pdfAngoSoft = settings.Pdf_Ango_Soft;
    fields_.fileDate = isAboveZero(settings.File_Date);
    // The viewer is looked up by the shown format word, which may be kPdfAFormatWord.
    fields_.viewer = View_Soft_Get(context_.services, fields_.format);

    if (settings.Output_Folder.isEmpty()) {
        // User_Folder is joined directly to the folder name, so it must already end with a
        // separator; the folder is created only when Existdir answers 0.
        settings.Output_Folder = context_.User_Folder + QStringLiteral("VedIdozad");
        if (Existdir(settings.Output_Folder) == 0)
            Dir_Make(settings.Output_Folder);
    }
    fields_.outputFolder = settings.Output_Folder;

    // The caption follows whether the entry exists now, and sendTo uses the caption to choose
    // between removing and creating it.
    fields_.sendToCaption = QFileInfo::exists(sendToLinkPath(context_.services)) ? kRemove : kRegister;

    // The groupware fields come from the context, not from stored_.
    fields_.bqUrl = settings.Bq_Url;
    fields_.bqId = settings.Bq_Id;
    fields_.bqPwd = settings.Bq_Pwd;
    fields_.bbsName = settings.Bbs_Name;
    fields_.bqMain = settings.Bq_Main != 0;
    fields_.bbsType = settings.Bbs_Type;
    fields_.bbsId = settings.Bbs_Id;
    fields_.bbsPosition = settings.Bbs_Position;
}

bool SettingsForm::save()
{
    ConversionSettings& settings = context_.settings;
    // Every field goes into the context first, so the writes below and the read-back see the
    // edited values.
    settings.Output_Folder = fields_.outputFolder;
    settings.Printer = fields_.printer;
    settings.Name_Mode = fields_.nameMode;
    // Archival PDF is stored as "PDF" and its own line: older programs read
    // the settings as PDF.
    const bool pdfA = fields_.format == kPdfAFormatWord;
    settings.Format = pdfA ? QStringLiteral("PDF") : fields_.format;
    settings.Pdf_A = pdfA ? 1 : 0;
    settings.Compression = fields_.compression;
    settings.Resolution = fields_.resolution;
    settings.Color = fields_.color;
    settings.Name_Fep = fields_.nameFep;
    settings.Mail_To = fields_.mailTo;
    // Each check box is compared with stored_, the record Main filled it from, so an untouched box
    // keeps numbers such as 2 or -1.
    settings.Mail_To_Check = checkedNumber(fields_.mailToCheck, stored_.Mail_To_Check, isOne);
    settings.File_Date = checkedNumber(fields_.fileDate, stored_.File_Date, isAboveZero);
    settings.Pdf_Ango_Soft = fields_.pdfAngoSoft;
    settings.Img_View = checkedNumber(fields_.imgView, stored_.Img_View, isOne);
    settings.Ocr = checkedNumber(fields_.ocr, stored_.Ocr, isOne);
    // No languages at all would read nothing: an empty box stands for the default.
    const QString languages = fields_.ocrLanguages.trimmed();
    // For example, a box of blanks trims to empty and stores the default-constructed
    // Ocr_Languages.
    settings.Ocr_Languages = languages.isEmpty() ? ConversionSettings().Ocr_Languages : languages;
    settings.Bq_Url = fields_.bqUrl;
    settings.Bq_Id = fields_.bqId;
    settings.Bq_Pwd = fields_.bqPwd;
    settings.Bbs_Name = fields_.bbsName;
    settings.Bbs_Type = fields_.bbsType;
    settings.Bbs_Id = fields_.bbsId;
    settings.Bbs_Position = fields_.bbsPosition;
    // Bq_Main is always stored as 0, whatever the box shows.
    settings.Bq_Main = 0;

    // Each write replaces its file only once complete; what failed is named.
    QStringList unsaved;
    // The PDF security data is written first, and every write is tried even when an earlier one
    // failed, so the message lists each failure.
    if (windows_.savePdfSecurity && windows_.savePdfSecurity() != 0)
        unsaved << kPdfSecurityData;
    if (Save_Settings(context_.services, settings, context_.Settings_Path) != 0)
        unsaved << context_.Settings_Path;
    // The viewer file belongs to the format word shown now, so only that format's viewer is
    // written.
    const QString viewerFile = viewSoftPath(context_.services, fields_.format);
    if (FileSave_TBox(context_.services, fields_.viewer, viewerFile) != 0)
        unsaved << viewerFile;
    // The read-back replaces each context field that has a line in the file with that line's
    // value, and gives an empty Bq_Url or Bbs_Name its default.
    Load_Settings(context_.services, settings, context_.Settings_Path);

    if (!unsaved.isEmpty())
        tellUnsaved(context_.services, unsaved);
    return unsaved.isEmpty();
}

void SettingsForm::sendTo()
{
    // The question names its action from the caption, so a confirmation removes the entry when the
    // caption is "削除".
    if (!confirmed(
            QStringLiteral("エクスプローラ「送る」アイコンを") + fields_.sendToCaption + QStringLiteral("します")))
        return;
    const QString link = sendToLinkPath(context_.services);
    // sendToLinkRemove answers only a bool, so a failed removal is reported as Err::PathFileAccess
    // and the caption stays.
    if (fields_.sendToCaption == kRemove) {
        if (sendToLinkRemove(context_.services, link))
            fields_.sendToCaption = kRegister;
        else
            reportFailure(context_.services, Err::PathFileAccess, link + QStringLiteral(" : 削除できません"),
                QStringLiteral("Form2.Command6"));
        return;
    }
    // sendToLinkCreate's error number is reported as given; only success switches the caption to
    // "削除".
    const int failure = sendToLinkCreate(context_.services, link);
    if (failure == 0)
        fields_.sendToCaption = kRemove;
    else
        reportFailure(
            context_.services, failure, link + QStringLiteral(" : 作成できません"), QStringLiteral("Form2.Command6"));
}

void SettingsForm::desktopIcon()
{
    if (!confirmed(QStringLiteral("デスクトップにアイコンを作成します")))
        return;
    const QString icon = desktopIconPath(context_.services);
    // The icon gets no arguments; any non-zero answer is the error number that is reported.
    if (const int failure = desktopIconCreate(context_.services, icon))
        reportFailure(
            context_.services, failure, icon + QStringLiteral(" : 作成できません"), QStringLiteral("Form2.DeskTop"));
}

void SettingsForm::pickOutputFolder()
{
    QString start = fields_.outputFolder;
    // An empty answer keeps the current folder.
    const QString chosen = Browse_Folder(context_.services, start);
    if (!chosen.isEmpty())
        fields_.outputFolder = chosen;
}

void SettingsForm::openOutputFolder()
{
    Explorer_Open(context_.services, fields_.outputFolder);
}

void SettingsForm::pickPrinter()
{
    if (!windows_.choosePrinter) {
        windowUnavailable(context_.services, QStringLiteral("プリンタ選択"));
        return;
    }
    // The chooser is given the current printer to pre-select; an empty answer leaves the field as
    // it was.
    const QString chosen = windows_.choosePrinter(fields_.printer);
    if (!chosen.isEmpty())
        fields_.printer = chosen;
}

void SettingsForm::pickPdfSecurityTool()
{
    QString filter = kProgramFilter;
    // The dialog starts in the program's folder with ConcatPDF proposed; an empty choice keeps the
    // current tool.
    QString folder = context_.services.exeFolder;
    QString name = QStringLiteral("ConcatPDF");
    int error = 0;
    const QString chosen = Pick_File(context_.services, filter, folder, name, error);
    if (!chosen.isEmpty())
        fields_.pdfAngoSoft = chosen;
}

void SettingsForm::pickViewer()
{
    // With no viewer set, the type's default application, looked up by "." and the format word, is
    // used as the starting point.
    if (fields_.viewer.isEmpty())
        fields_.viewer = Assoc_Command(context_.services, u'.' + fields_.format);
    QString filter = kProgramFilter;
    QString folder;
    QString name;
    // The dialog opens in the viewer's folder with its file name proposed; with no viewer, both
    // stay empty.
    if (!fields_.viewer.isEmpty()) {
        const QFileInfo viewer(fields_.viewer);
        folder = viewer.absolutePath();
        name = viewer.fileName();
    }
    int error = 0;
    const QString chosen = Pick_File(context_.services, filter, folder, name, error);
    if (!chosen.isEmpty())
        fields_.viewer = chosen;
}

void SettingsForm::formatChosen(const QString& word)
{
    fields_.format = word;
    fields_.viewer = View_Soft_Get(context_.services, word);
    // kPdfAFormatWord has no extension of its own, so its default application is looked up as
    // ".PDF".
    if (fields_.viewer.isEmpty())
        fields_.viewer
            = Assoc_Command(context_.services, u'.' + (word == kPdfAFormatWord ? QStringLiteral("PDF") : word));
}

void SettingsForm::mailProgram()
{
    shellRunArgv(context_.services, QStringLiteral("M5090"), {}, 1, 0);
}

void SettingsForm::ghostscriptSetup()
{
    if (windows_.ghostscriptSetup)
        windows_.ghostscriptSetup();
    else
        windowUnavailable(context_.services, QStringLiteral("GS-Setup"));
}

void SettingsForm::printerSettings()
{
    Printers_Folder_Open(context_.services);
}

void SettingsForm::pdfSecuritySettings()
{
    if (!windows_.pdfSecuritySettings) {
        windowUnavailable(context_.services, kPdfSecurityData);
        return;
    }
    // Saving happens only when the window answers true and a save callback exists; a failed save
    // is named as in save.
    if (windows_.pdfSecuritySettings() && windows_.savePdfSecurity && windows_.savePdfSecurity() != 0)
        tellUnsaved(context_.services, { kPdfSecurityData });
}

void SettingsForm::pdfSecurityTool()
{
    if (windows_.pdfSecurityTool)
        windows_.pdfSecurityTool();
    else
        windowUnavailable(context_.services, QStringLiteral("PDFセキュリティ"));
}

void SettingsForm::downloadAdobe()
{
    if (confirmed(QStringLiteral("Internet Adobe Reader ダウンロードページを開きます")))
        Open_Url(context_.services, adobeReaderPage());
}

void SettingsForm::downloadXChange()
{
    if (confirmed(QStringLiteral("Free PDF pdf-xchange.com ダウンロードページを開きます")))
        Open_Url(context_.services, pdfXChangePage());
}

bool SettingsForm::confirmed(const QString& question) const
{
    // Any answer other than Ui::No counts as agreement.
    return Msg_Box(context_.services, question, Ui::YesNo, kConfirm) != Ui::No;
}
