/*
 * Backs the tool set-up window. toolPage takes the page address from the environment or from a
 * built-in default, and openToolPage opens it only after the user answers Yes. install reports in
 * a message box whether the configured tool is present.
 */
#include "pdfsec/PdfToolSetup.h"

#include "common/MsgBox.h"
#include "common/Shell.h"
#include "pdfsec/PdfSecFile.h"
#include "platform/Ui.h"

namespace {

const QString kConfirm = QStringLiteral("確認");

} // namespace

PdfToolSetup::PdfToolSetup(const Context& context)
    : context_(context)
{
}

QString PdfToolSetup::toolPage()
{
    const QString configured = qEnvironmentVariable("KRV_CONCATPDF_URL");
    return configured.isEmpty() ? QStringLiteral("https://qpdf.readthedocs.io/") : configured;
}

void PdfToolSetup::openToolPage()
{
    if (Msg_Box(
            context_.services, QStringLiteral("Internet ConcatPDF ダウンロードページを開きます"), Ui::YesNo, kConfirm)
        == Ui::Yes)
        Open_Url(context_.services, toolPage());
}

void PdfToolSetup::install()
{
    const QString said
        = Pdf_Tool_Present(context_) ? QStringLiteral("設置済み") : QStringLiteral("「開く」から設置してください");
    Msg_Box(context_.services, said, Ui::YesNo, kConfirm);
}
