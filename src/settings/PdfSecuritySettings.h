#pragma once

#include <QString>

// The PDF security values, one record for the process. The path of the PDF
// tool is not repeated here: it is ConversionSettings::Pdf_Ango_Soft, which
// the PDF security file stores as well.
struct PdfSecuritySettings {
    int Pdf_Ango_Chk = 0; // 1: encryption is switched on
    QString Pdf_User_Passwd; // opens the file
    QString Pdf_Master_Passwd; // owns the file; also unlocks it for decryption
    // "printing", "modify-contents", "copy", "modify-annotations", in this
    // order, each present or not, separated by single blanks
    QString Pdf_Permissions;
    int Pdf_Ask = 0; // 1: the security window comes before each encryption
    int Pdf_Shadow_Flg = 0; // 1: the security window shows the passwords in plain text
    QString Pdf_Spare_Text;
    int Pdf_Spare_Number = 0;

    bool operator==(const PdfSecuritySettings&) const = default;
};

// What the PDF security window edits: the values it is given, and on
// confirmation the values the user confirmed.
struct PdfSecurityEdit {
    QString userPassword;
    QString masterPassword;
    QString permissions;
    int plainText = 0; // 1: passwords shown in plain text
    bool modal = false;
    QString title;
};
