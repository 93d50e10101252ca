#include "pdfsec/PdfASecurity.h"

#include "common/MsgBox.h"
#include "pdfsec/PdfSecFile.h"

#include <QFileInfo>

namespace {

constexpr int kNoticeSeconds = 5;

} // namespace

QString Pdf_A_Unencrypted_Text(const QString& path)
{
    return QStringLiteral("PDF/A は暗号化できないため、暗号化せずに保存します : ") + QFileInfo(path).fileName();
}

void Pdf_A_Security_Notice(Context& context, const QString& result)
{
    if (result.isEmpty() || !Pdf_A_Chosen(context.settings))
        return;
    Pdf_Security_Read_Once(context);
    if (context.pdfSecurity.Pdf_Ango_Chk == 1)
        Msg_Notice(context.services, Pdf_A_Unencrypted_Text(result), kNoticeSeconds);
}
