#pragma once

#include <QString>

// The current conversion settings. The first 24 fields are stored, one per
// line in this order, in the user's settings file; Pdf_Img is not.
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

    int Pdf_Img = 0; // 1 while the format is "PDFimg": TIFF first, then TIFF to PDF

    bool operator==(const ConversionSettings&) const = default;
};
