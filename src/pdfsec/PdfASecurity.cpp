/*
 * Tells the user that a PDF/A result was saved without encryption, naming the file.
 */
#include "pdfsec/PdfASecurity.h"

#include "common/MsgBox.h"
#include "pdfsec/PdfSecFile.h"

#include <QFileInfo>

namespace {

constexpr int kNoticeSeconds = 5;

} // namespace

QString pdfAUnencryptedText(const QString& path)
{
    return QStringLiteral("PDF/A は暗号化できないため、暗号化せずに保存します : ") + QFileInfo(path).fileName();
}

void pdfASecurityNotice(Context& context, const QString& result)
{
    if (result.isEmpty() || !pdfAChosen(context.settings))
        return;
    // The security file is read at most once per process. The notice stays up for 5 seconds and
    // appears only when encryption is switched on.
    pdfSecurityReadOnce(context);
    if (context.pdfSecurity.Pdf_Ango_Chk == 1)
        msgNotice(context.services, pdfAUnencryptedText(result), kNoticeSeconds);
}
