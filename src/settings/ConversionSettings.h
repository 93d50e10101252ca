#pragma once

#include <QString>

// The current conversion settings. The first 24 fields are stored, one per
// line in this order, in the user's settings file, then the options that
// came later (Pdf_A on); Pdf_Img is not.
struct ConversionSettings {
    QString Output_Folder;
    QString Name_Mode = QStringLiteral("自動"); // "自動" names from the job, "手動" asks
    QString Format = QStringLiteral("PDF");
    QString Compression = QStringLiteral("G3");
    QString Resolution = QStringLiteral("200");
    QString Color = QStringLiteral("mono");
    QString Printer;
    int Auto_Conv = 0;
    int Img_View = 0;
    QString Name_Fep;
    QString Mail_To;
    int Mail_To_Check = 0;
    QString Save_Folder;
    int File_Date = 0;
    QString Pdf_Ango_Soft;
    QString Bq_Url;
    QString Bq_Id;
    QString Bq_Pwd;
    QString Bbs_Type;
    QString Bbs_Id;
    QString Bbs_Position;
    QString Bbs_Spare;
    int Bq_Main = 0;
    QString Bbs_Name;

    // Options stored after the 24 lines (see SettingsFile).
    int Pdf_A = 0; // 1: a result of the Format "PDF" is archival PDF (PDF/A-2b)
    int Ocr = 0; // 1: pages of PDF results that carry no text get an invisible text layer
    QString Ocr_Languages = QStringLiteral("jpn+eng"); // the text recognition's languages, "+" between them

    int Pdf_Img = 0; // 1 while the format is "PDFimg": TIFF first, then TIFF to PDF

    bool operator==(const ConversionSettings&) const = default;
};

// The format lists' entry for archival PDF: the Format "PDF" with Pdf_A 1.
inline const QString kPdfAFormatWord = QStringLiteral("PDF/A");

// Whether the settings ask for archival PDF: Pdf_A 1 with the Format "PDF".
inline bool pdfAChosen(const ConversionSettings& settings)
{
    return settings.Pdf_A == 1 && settings.Format.toUpper() == QStringLiteral("PDF");
}
