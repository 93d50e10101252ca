#include "convert/PdfA.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/PendingOutput.h"
#include "convert/Ghostscript.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QByteArray kPdfAIdentification = QByteArrayLiteral("pdfaid:part");
constexpr qint64 kScanBlock = qint64(1) << 20;

// A PostScript literal string of the text, or nothing: Ghostscript's PDF/A
// mode keeps document information only in printable ASCII without
// parentheses and backslashes, and drops all of it for one other character.
std::optional<QByteArray> asciiString(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'(' || c == u')' || c == u'\\')
            return std::nullopt;
        bytes += char(c.unicode());
    }
    return '(' + bytes + ')';
}

// A PostScript string of a path: the file name's bytes, escaped where the
// string syntax needs it.
QByteArray literalString(const QString& path)
{
    QByteArray escaped;
    for (const char c : QFile::encodeName(path)) {
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '(' + escaped + ')';
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Ghostscript drops into plain PDF when it cannot make PDF/A of a document;
// such a file is not what was asked for.
ToolOutcome identifiedAsPdfA(const QString& written)
{
    if (isPdfAFile(written))
        return {};
    return { Err::ToolFailed, QStringLiteral("PDF/A として作成できませんでした : ") + written };
}

} // namespace

QStringList pdfAProfileCandidates()
{
    return { QStringLiteral("/usr/share/color/icc/ghostscript/srgb.icc"),
        QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), QStringLiteral("/usr/share/color/icc/sRGB.icc") };
}

QString pdfAProfile()
{
    for (const QString& candidate : pdfAProfileCandidates()) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QByteArray pdfAPrologue(const QString& profile)
{
    return "[ /_objdef {r3817_icc} /type /stream /OBJ pdfmark\n"
           "[ {r3817_icc} << /N 3 >> /PUT pdfmark\n"
           "[ {r3817_icc} "
        + literalString(profile)
        + " (r) file /PUT pdfmark\n"
          "[ /_objdef {r3817_intent} /type /dict /OBJ pdfmark\n"
          "[ {r3817_intent} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile {r3817_icc} "
          "/OutputConditionIdentifier (sRGB) /Info (sRGB IEC61966-2.1) >> /PUT pdfmark\n"
          "[ {Catalog} << /OutputIntents [ {r3817_intent} ] >> /PUT pdfmark\n";
}

QByteArray pdfAEpilogue(const QString& title, const QString& author)
{
    QByteArray entries;
    if (const std::optional<QByteArray> text = asciiString(title))
        entries += " /Title " + *text;
    if (const std::optional<QByteArray> text = asciiString(author))
        entries += " /Author " + *text;
    return entries.isEmpty() ? QByteArray() : "[" + entries + " /DOCINFO pdfmark\n";
}

int pdfAConvert(
    const Services& services, const QString& input, PendingOutput& output, const QString& title, const QString& author)
{
    const QString procedure = QStringLiteral("Pdf_A_Convert : ") + output.target();
    const QString profile = pdfAProfile();
    if (profile.isEmpty()) {
        reportFailure(services, Err::FileNotFound,
            QStringLiteral("PDF/A に必要な sRGB プロファイルがありません（ghostscript を入れ直してください） : ")
                + pdfAProfileCandidates().join(QStringLiteral(" , ")),
            procedure);
        return Err::FileNotFound;
    }
    const QTemporaryDir work;
    const QString prologue = work.filePath(QStringLiteral("intent.ps"));
    const QString epilogue = work.filePath(QStringLiteral("docinfo.ps"));
    if (!work.isValid() || !writeWhole(prologue, pdfAPrologue(profile))
        || !writeWhole(epilogue, pdfAEpilogue(title, author))) {
        reportFailure(
            services, Err::PathFileAccess, QStringLiteral("作業ファイルを作れません : ") + work.path(), procedure);
        return Err::PathFileAccess;
    }
    // Policy 1: what PDF/A does not allow is left out, and the file stays PDF/A.
    const GsExtras extras { { QStringLiteral("-dPDFA=2"), QStringLiteral("-dPDFACompatibilityPolicy=1"),
                                QStringLiteral("-sColorConversionStrategy=RGB"),
                                QStringLiteral("--permit-file-read=") + profile },
        { prologue }, { epilogue }, identifiedAsPdfA };
    return Gs_Run(services, input, output, QStringLiteral("a4"), QStringLiteral("pdfwrite"), extras);
}

bool isPdfAFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Blocks overlap by the word's length, so that no block boundary cuts it.
    QByteArray carried;
    for (;;) {
        const QByteArray block = file.read(kScanBlock);
        if (block.isEmpty())
            return false;
        const QByteArray window = carried + block;
        if (window.contains(kPdfAIdentification))
            return true;
        carried = window.right(kPdfAIdentification.size() - 1);
    }
}
