/*
 * Maps the nine lines of the scrambled PDF security file onto the settings through a table of
 * member pointers, so reading and writing walk the same order. A variant tells a text field, a
 * number field and the tool path apart; the tool path lives in the conversion settings rather than
 * the security record. Reading sets pdfSecurityRead, which pdfSecurityReadOnce checks. Loading
 * reads the file and may open the security editor, asking copies confirmed edits back, and saving
 * writes every line.
 */
#include "pdfsec/PdfSecFile.h"

#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/Scrambler.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "settings/LineFile.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <variant>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

using SecurityText = QString PdfSecuritySettings::*;
using SecurityNumber = int PdfSecuritySettings::*;
using ToolPath = QString ConversionSettings::*;
using Field = std::variant<SecurityText, SecurityNumber, ToolPath>;

// The stored values in file order, one a line.
constexpr std::array<Field, 9> kLines = {
    &PdfSecuritySettings::Pdf_Ango_Chk,
    &ConversionSettings::Pdf_Ango_Soft,
    &PdfSecuritySettings::Pdf_User_Passwd,
    &PdfSecuritySettings::Pdf_Master_Passwd,
    &PdfSecuritySettings::Pdf_Permissions,
    &PdfSecuritySettings::Pdf_Ask,
    &PdfSecuritySettings::Pdf_Shadow_Flg,
    &PdfSecuritySettings::Pdf_Spare_Text,
    &PdfSecuritySettings::Pdf_Spare_Number,
};

void readLine(Context& context, const Field& field, const QString& line)
{
    // A text field takes the line as it stands. A number is set only when lineFileNumber yields a
    // value, so a number line it cannot read keeps the previous value.
    if (const auto* text = std::get_if<SecurityText>(&field))
        context.pdfSecurity.*(*text) = line;
    else if (const auto* tool = std::get_if<ToolPath>(&field))
        context.settings.*(*tool) = line;
    else if (const std::optional<int> number = lineFileNumber(line))
        context.pdfSecurity.*std::get<SecurityNumber>(field) = *number;
}

QString lineOf(const Context& context, const Field& field)
{
    if (const auto* text = std::get_if<SecurityText>(&field))
        return context.pdfSecurity.*(*text);
    if (const auto* tool = std::get_if<ToolPath>(&field))
        return context.settings.*(*tool);
    // Numbers are written as decimal text, which readLine reads back.
    return QString::number(context.pdfSecurity.*std::get<SecurityNumber>(field));
}

} // namespace

QString pdfSecPath(const Services& services)
{
    return Path_AddSep(services.programFolder) + services.exeBaseName + QStringLiteral("_PDF.SEC");
}

QString pdfBundledTool(const Services& services)
{
    return Path_AddSep(services.exeFolder) + QStringLiteral("ConcatPDF");
}

QString pdfDecryptTool(const Context& context)
{
    // Takes the absolute folder of the configured ConcatPDF path and appends DecryptPDF.
    return QFileInfo(context.settings.Pdf_Ango_Soft).absolutePath() + QStringLiteral("/DecryptPDF");
}

bool Pdf_Tool_Present(const Context& context)
{
    return QFileInfo(context.settings.Pdf_Ango_Soft).isFile();
}

void Pdf_Security_Read(Context& context)
{
    QString text;
    FileLoad_Buf_Ango(context.services, pdfSecPath(context.services), text, angoSettingsKey());
    // The final CR LF is dropped so that the split yields no extra empty line. Two lines, each
    // ending in CR LF, split into exactly two entries, which set the first two values and leave
    // the other seven as they were.
    if (text.endsWith(kLineEnd))
        text.chop(kLineEnd.size());
    const QStringList lines = text.split(kLineEnd);
    // The loop stops at the shorter of the file's lines and the table, so extra lines are ignored
    // and missing lines leave their values unchanged.
    for (qsizetype i = 0; i < lines.size() && i < qsizetype(kLines.size()); ++i)
        readLine(context, kLines[i], lines.at(i));
    // The bundled tool is filled in only when the path is still empty and the running program's
    // folder is known.
    if (context.settings.Pdf_Ango_Soft.isEmpty() && !context.services.exeFolder.isEmpty())
        context.settings.Pdf_Ango_Soft = pdfBundledTool(context.services);
    // The flag is set even when the file gave no lines, so pdfSecurityReadOnce will not read it
    // again.
    context.pdfSecurityRead = true;
}

void pdfSecurityReadOnce(Context& context)
{
    if (!context.pdfSecurityRead)
        Pdf_Security_Read(context);
}

void Pdf_Security_Load(Context& context)
{
    Pdf_Security_Read(context);
    PdfSecuritySettings& security = context.pdfSecurity;
    // Nothing more happens unless encryption is on, the master password is empty and the tool
    // exists; the editor is then opened with modal false.
    if (security.Pdf_Ango_Chk != 1 || !security.Pdf_Master_Passwd.isEmpty() || !Pdf_Tool_Present(context))
        return;
    msgNotice(context.services, QStringLiteral("PDFセキュリティ-MASTER_PASSWDを設定してください"), 3);
    pdfSecurityAsk(context, false);
}

bool pdfSecurityAsk(Context& context, bool modal)
{
    // With no editor set in the context there is nothing to ask, and answering false leaves the
    // record unchanged.
    if (!context.editPdfSecurity)
        return false;
    PdfSecuritySettings& security = context.pdfSecurity;
    // The editor works on a copy, and the record is written only after the user confirms, so a
    // cancel changes nothing.
    PdfSecurityEdit edit { security.Pdf_User_Passwd, security.Pdf_Master_Passwd, security.Pdf_Permissions,
        security.Pdf_Shadow_Flg, modal, QStringLiteral("PDFセキュリティ設定") };
    if (!context.editPdfSecurity(edit))
        return false;
    security.Pdf_User_Passwd = edit.userPassword;
    security.Pdf_Master_Passwd = edit.masterPassword;
    security.Pdf_Permissions = edit.permissions;
    security.Pdf_Shadow_Flg = edit.plainText;
    security.Pdf_Ango_Chk = 1;
    return true;
}

int Pdf_Security_Save(const Context& context)
{
    QString text;
    // All nine values are written in table order, each followed by CR LF, so Pdf_Security_Read
    // reads each back into its own field.
    for (const Field& field : kLines)
        text += lineOf(context, field) + kLineEnd;
    // The result of FileSave_Buf_Ango is passed on unchanged.
    return FileSave_Buf_Ango(context.services, text, pdfSecPath(context.services), angoSettingsKey());
}
