/*
 * Holds the PDF security window's editable fields apart from its widgets. open copies the caller's
 * values into given_ and the fields. reset and close restore the fields from given_, and accept
 * marks the answer so that confirmedInto copies the fields back. save writes the fields straight
 * to the stored PDF security values. The plain-text flag is always taken from the stored settings,
 * and setValue always turns encryption on; open must run before the other calls, since given_ is
 * what reset returns to.
 */
#include "pdfsec/PdfSecurityForm.h"

#include "common/Pickers.h"
#include "common/Services.h"
#include "pdfsec/PdfSecFile.h"

#include <QFileInfo>

PdfSecurityForm::PdfSecurityForm(Context& context)
    : context_(context)
{
}

void PdfSecurityForm::open(const PdfSecurityEdit& values)
{
    given_ = values;
    // Set before setValue, which reads the flag from given_ rather than from the values passed in.
    given_.plainText = context_.pdfSecurity.Pdf_Shadow_Flg;
    answer_ = Answer::None;
    setValue(values.userPassword, values.masterPassword, values.permissions);
    fields_.toolPath = context_.settings.Pdf_Ango_Soft;
}

QString PdfSecurityForm::permissionText(bool printing, bool modify)
{
    QStringList words;
    if (printing)
        words << QStringLiteral("printing");
    if (modify)
        words << QStringLiteral("modify-contents") << QStringLiteral("copy") << QStringLiteral("modify-annotations");
    // printing alone gives "printing"; both choices give "printing modify-contents copy
    // modify-annotations"; neither gives an empty text.
    return words.join(u' ');
}

void PdfSecurityForm::accept()
{
    answer_ = Answer::Accepted;
}

void PdfSecurityForm::close()
{
    reset();
    answer_ = Answer::Closed;
}

void PdfSecurityForm::reset()
{
    setValue(given_.userPassword, given_.masterPassword, given_.permissions);
}

int PdfSecurityForm::save()
{
    context_.settings.Pdf_Ango_Soft = fields_.toolPath;
    PdfSecuritySettings& security = context_.pdfSecurity;
    security.Pdf_User_Passwd = fields_.userPassword;
    security.Pdf_Master_Passwd = fields_.masterPassword;
    security.Pdf_Permissions = permissionText(fields_.printing, fields_.modify);
    security.Pdf_Shadow_Flg = fields_.plainText ? 1 : 0;
    // Keeps a later reset or close from turning the saved display choice back; the passwords and
    // permissions reset returns to stay the given ones.
    given_.plainText = security.Pdf_Shadow_Flg;
    security.Pdf_Ango_Chk = fields_.encryption ? 1 : 0;
    return Pdf_Security_Save(context_);
}

void PdfSecurityForm::pickTool()
{
    QString filter = QStringLiteral("プログラム|*");
    QString folder
        = fields_.toolPath.isEmpty() ? context_.services.exeFolder : QFileInfo(fields_.toolPath).absolutePath();
    QString name = QStringLiteral("ConcatPDF");
    int error = 0;
    const QString chosen = Pick_File(context_.services, filter, folder, name, error);
    if (!chosen.isEmpty())
        fields_.toolPath = chosen;
}

void PdfSecurityForm::confirmedInto(PdfSecurityEdit& values) const
{
    if (answer_ != Answer::Accepted)
        return;
    values.userPassword = fields_.userPassword;
    values.masterPassword = fields_.masterPassword;
    values.permissions = permissionText(fields_.printing, fields_.modify);
    values.plainText = fields_.plainText ? 1 : 0;
}

void PdfSecurityForm::setValue(const QString& user, const QString& master, const QString& permissions)
{
    fields_.plainText = given_.plainText == 1;
    fields_.userPassword = user;
    fields_.masterPassword = master;
    // Any word holding "modify" sets the one choice, so the three words permissionText writes for
    // it read back as a single flag.
    fields_.modify = permissions.contains(QStringLiteral("modify"));
    fields_.printing = permissions.contains(QStringLiteral("printing"));
    fields_.encryption = true;
}
