#include "pdf/PdfFileWork.h"

#include "common/ExitCodes.h"
#include "common/PendingOutput.h"
#include "convert/formats/PdfPages.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ends the work with the reason nothing was written.
struct WorkFailure {
    QString reason;
};

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

QString detailOf(const QPDFExc& failure)
{
    return QString::fromStdString(failure.getMessageDetail());
}

QString pagesText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" page") : QStringLiteral(" pages"));
}

int pageCount(QPDF& pdf)
{
    return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

// qpdf reads a damaged file by repairing it, with warnings. What a repair
// left out cannot be told, so a repaired input is refused.
void refuseRepaired(QPDF& pdf, const QString& path)
{
    if (!pdf.anyWarnings())
        return;
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    throw WorkFailure { path + QStringLiteral(" is damaged: ") + detailOf(warnings.front()) };
}

// Opens an input; without a password, as anyone can.
void openInput(QPDF& pdf, const QString& path, const std::optional<std::string>& password = std::nullopt)
{
    pdf.setSuppressWarnings(true);
    try {
        pdf.processFile(encoded(path).constData(), password ? password->c_str() : nullptr);
    } catch (const QPDFSystemError& failure) {
        throw WorkFailure { path + QStringLiteral(": ") + systemText(failure.getErrno()) };
    } catch (const QPDFExc& failure) {
        if (failure.getErrorCode() == qpdf_e_password)
            throw WorkFailure { password ? QStringLiteral("wrong password for ") + path
                                         : path + QStringLiteral(" is protected by a password") };
        throw WorkFailure { path + QStringLiteral(" is damaged or not a PDF: ") + detailOf(failure) };
    }
    refuseRepaired(pdf, path);
}

// Refuses an output that could not be moved into place, before any work.
void checkOutputPlace(const QString& target)
{
    const QFileInfo info(target);
    if (info.isDir())
        throw WorkFailure { target + QStringLiteral(" is a folder") };
    if (::access(encoded(info.absolutePath()).constData(), W_OK | X_OK) != 0)
        throw WorkFailure { QStringLiteral("cannot write in the folder ") + info.absolutePath() + QStringLiteral(": ")
            + systemText(errno) };
    if (info.exists() && ::access(encoded(target).constData(), W_OK) != 0)
        throw WorkFailure { target + QStringLiteral(" is write-protected") };
}

// An output replacing a file keeps who may read it: a decrypted file in
// place of a private one stays private.
void keepModeOf(const QString& target, const QString& written)
{
    struct stat existing { };
    if (::stat(encoded(target).constData(), &existing) == 0
        && ::chmod(encoded(written).constData(), existing.st_mode & 07777) != 0)
        throw WorkFailure { QStringLiteral("cannot give the output the permissions of ") + target + QStringLiteral(": ")
            + systemText(errno) };
}

// What the written file must show when a reader opens it.
struct Expected {
    std::string password; // opens it
    int pages = 0;
    bool encrypted = false;
};

void checkWritten(const QString& path, const QString& target, const Expected& expected)
{
    QPDF written;
    written.setSuppressWarnings(true);
    try {
        written.processFile(encoded(path).constData(), expected.password.c_str());
        if (pageCount(written) == expected.pages && written.isEncrypted() == expected.encrypted
            && !written.anyWarnings())
            return;
    } catch (const std::exception&) {
        // Described below, as a file that does not read back.
    }
    throw WorkFailure { QStringLiteral("the output for ") + target + QStringLiteral(" did not read back whole") };
}

// Writes `pdf` into a temporary beside the target, checks the inputs stayed
// whole while their objects were read and the output reads back, then moves
// it into place.
void writeOutput(QPDF& pdf, const QString& target, const std::function<void(QPDFWriter&)>& configure,
    const std::vector<std::pair<QPDF*, QString>>& inputs, const Expected& expected)
{
    PendingOutput output(target);
    if (output.reserve().number != 0)
        throw WorkFailure { QStringLiteral("cannot create a temporary file beside ") + target };
    try {
        // The writer keeps the name's pointer, not its bytes (they seed the
        // file's ID while it writes): they must outlive it.
        const QByteArray outputName = encoded(output.path());
        QPDFWriter writer(pdf, outputName.constData());
        configure(writer);
        writer.write();
    } catch (const QPDFSystemError& failure) {
        throw WorkFailure { QStringLiteral("cannot write ") + target + QStringLiteral(": ")
            + systemText(failure.getErrno()) };
    }
    for (const auto& [input, path] : inputs)
        refuseRepaired(*input, path);
    keepModeOf(target, output.path());
    checkWritten(output.path(), target, expected);
    if (output.commit().number != 0)
        throw WorkFailure { QStringLiteral("cannot move the finished output to ") + target };
}

PdfToolOutcome performed(const std::function<void()>& work)
{
    try {
        work();
        return {};
    } catch (const WorkFailure& failure) {
        return { PdfToolExitCode::Failed, failure.reason };
    } catch (const QPDFExc& failure) {
        // An object of an input read while writing.
        return { PdfToolExitCode::Failed,
            QFile::decodeName(QByteArray::fromStdString(failure.getFilename())) + QStringLiteral(" is damaged: ")
                + detailOf(failure) };
    } catch (const std::exception& failure) {
        return { PdfToolExitCode::Failed, QString::fromLocal8Bit(failure.what()) };
    }
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each permission word grants what it names; nothing else is granted. AES
// files always allow accessibility (readers ignore the bit), whatever is asked.
void setEncryption(QPDFWriter& writer, const EncryptRequest& request)
{
    const auto granted = [&](PdfPermission permission) { return request.permissions.contains(permission); };
    const bool copy = granted(PdfPermission::Copy);
    const bool modifyContents = granted(PdfPermission::ModifyContents);
    const bool annotate = granted(PdfPermission::ModifyAnnotations);
    const qpdf_r3_print_e print = granted(PdfPermission::Printing) ? qpdf_r3p_full : qpdf_r3p_none;
    const char* user = request.userPassword.c_str();
    const char* master = request.masterPassword.c_str();
    constexpr bool kEncryptMetadata = true;
    if (request.keyBits == 256) {
        writer.setR6EncryptionParameters(
            user, master, copy, copy, modifyContents, annotate, annotate, modifyContents, print, kEncryptMetadata);
    } else {
        constexpr bool kAes = true;
        writer.setR4EncryptionParametersInsecure(user, master, copy, copy, modifyContents, annotate, annotate,
            modifyContents, print, kEncryptMetadata, kAes);
    }
}

} // namespace

PdfToolOutcome encryptPdf(const EncryptRequest& request)
{
    return performed([&] {
        // 128-bit files hold passwords in a Latin encoding of their own.
        if (request.keyBits == 128 && !(isAscii(request.userPassword) && isAscii(request.masterPassword)))
            throw WorkFailure { QStringLiteral(
                "128-bit encryption takes passwords of ASCII characters only; use 256") };
        checkOutputPlace(request.output);
        QPDF pdf;
        openInput(pdf, request.input);
        writeOutput(pdf, request.output, [&](QPDFWriter& writer) { setEncryption(writer, request); },
            { { &pdf, request.input } }, { request.userPassword, pageCount(pdf), true });
    });
}

PdfToolOutcome joinPdfs(const JoinRequest& request)
{
    return performed([&] {
        checkOutputPlace(request.output);
        int pages = 0;
        const std::vector<std::unique_ptr<QPDF>> documents
            = pdfJoined({ request.first, request.second }, [&](QPDF& pdf, const QString& path) {
                  openInput(pdf, path);
                  pages += pageCount(pdf);
              });
        QPDF& first = *documents.front();
        writeOutput(first, request.output, [](QPDFWriter&) {},
            { { &first, request.first }, { documents.back().get(), request.second } },
            { {}, pages, first.isEncrypted() });
    });
}

PdfToolOutcome Extract_Pages(const PageRangeRequest& request)
{
    return performed([&] {
        checkOutputPlace(request.output);
        QPDF source;
        openInput(source, request.input, request.password);
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
        const int count = static_cast<int>(pages.size());
        if (request.lastPage > count)
            throw WorkFailure { QStringLiteral("%1 has %2: the range %3-%4 goes past its end")
                                    .arg(request.input, pagesText(count))
                                    .arg(request.firstPage)
                                    .arg(request.lastPage) };
        // A new document holds only the range: the source's outlines would
        // carry the other pages along.
        QPDF extract;
        extract.emptyPDF();
        extract.setSuppressWarnings(true);
        QPDFPageDocumentHelper extractPages(extract);
        for (int k = request.firstPage - 1; k < request.lastPage; ++k)
            extractPages.addPage(pages[static_cast<std::size_t>(k)], false);
        const auto configure = [&](QPDFWriter& writer) {
            writer.setMinimumPDFVersion(source.getPDFVersion(), source.getExtensionLevel());
            if (source.isEncrypted())
                writer.copyEncryptionParameters(source);
        };
        // The copied protection opens with the password that opened the source.
        const std::string opens = source.isEncrypted() ? request.password.value_or(std::string()) : std::string();
        writeOutput(extract, request.output, configure, { { &source, request.input } },
            { opens, request.lastPage - request.firstPage + 1, source.isEncrypted() });
    });
}

PdfToolOutcome Decrypt_Pdf(const DecryptRequest& request)
{
    return performed([&] {
        checkOutputPlace(request.output);
        QPDF pdf;
        openInput(pdf, request.input, request.password);
        writeOutput(pdf, request.output, [](QPDFWriter& writer) { writer.setPreserveEncryption(false); },
            { { &pdf, request.input } }, { {}, pageCount(pdf), false });
    });
}
