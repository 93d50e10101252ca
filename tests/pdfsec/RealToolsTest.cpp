/*
 * Runs PDF2ANGO, PDF2UnANGO, pdfPageRange and pdfDecryptInto against the built ConcatPDF and
 * DecryptPDF, and judges the results with qpdf. SetUp skips the test when either tool is not
 * built. Otherwise it wraps each tool in a script that appends its own command line to a
 * ".cmdline" file before exec, stores both passwords, and makes a two-page report.PDF with
 * Ghostscript. commandLines joins both records so a test can check that no password reached any
 * command line. Tool failures are checked twice: as the tool's words in a ToolOutcome, and as the
 * sentence pdfToolSentence makes of them.
 */
#include "pdfsec/PdfSecurityRuns.h"

#include "common/Process.h"
#include "pdfsec/PdfTool.h"
#include "support/PdfSecFixture.h"
#include "support/Samples.h"

#include <QFileInfo>

#include <functional>

namespace {

const QString kUser = QStringLiteral("user pass 1");
const QString kMaster = QStringLiteral("master pass 2");

// Our ConcatPDF and DecryptPDF as built, each behind a wrapper that keeps the
// command line the kernel shows for it (/proc/<pid>/cmdline, which exec keeps).
class RealToolsTest : public PdfSecFixture {
protected:
    void SetUp() override
    {
        for (const char* tool : { "ConcatPDF", "DecryptPDF" }) {
            // R3817_BIN is the folder where the built tools are looked for.
            const QString built = QStringLiteral(R3817_BIN "/") + QLatin1String(tool);
            if (!QFileInfo(built).isExecutable())
                GTEST_SKIP() << tool << " is not built";
            // tr turns the NUL separators of the shell's /proc entry into lines. exec then passes
            // "$@" on unchanged, so the recorded line is the one the tool receives.
            Write_Script(path(QStringLiteral("bin/")) + QLatin1String(tool),
                "tr '\\0' '\\n' < /proc/$$/cmdline >> \"$0.cmdline\"\nexec " + QFile::encodeName(built) + " \"$@\"\n");
        }
        // These two passwords are what the tests later search for in the recorded command lines
        // and expect to be absent.
        secured(kUser, kMaster);
        const QString ps = writeFile(QStringLiteral("two.ps"), kTwoPagePs);
        report = context.settings.Output_Folder + QStringLiteral("report.PDF");
        // pdfwrite turns the two-page PostScript sample into report.PDF. Every test depends on
        // this file, so a Ghostscript failure stops the test here with its error output.
        const ProgramRun made = Run_Program(services, QStringLiteral("gs"),
            { QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + report, ps });
        ASSERT_TRUE(made.succeeded()) << made.standardError.toStdString();
    }

    ProgramRun qpdf(const QStringList& arguments) const
    {
        return Run_Program(services, QStringLiteral("qpdf"), arguments);
    }
    QString commandLines() const
    {
        return QString::fromUtf8(
            readFile(concatPdf() + QStringLiteral(".cmdline")) + readFile(decryptPdf() + QStringLiteral(".cmdline")));
    }

    QString report;
};

TEST_F(RealToolsTest, EncryptionIsAes256WithTheGrantedPermissionsAndDecryptionUndoesIt)
{
    QString message;
    // 0 means the window is not asked, so the passwords from SetUp are used.
    ASSERT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done) << message.toStdString();

    const ProgramRun shown
        = qpdf({ QStringLiteral("--show-encryption"), QStringLiteral("--password=") + kUser, report });
    ASSERT_TRUE(shown.succeeded()) << shown.standardError.toStdString();
    const QString encryption = QString::fromUtf8(shown.standardOutput);
    // qpdf names 256-bit AES "AESv3".
    EXPECT_TRUE(encryption.contains(QStringLiteral("AESv3"))) << encryption.toStdString();
    // High-resolution printing is allowed, but other modification is refused.
    EXPECT_TRUE(encryption.contains(QStringLiteral("print high resolution: allowed"))) << encryption.toStdString();
    EXPECT_TRUE(encryption.contains(QStringLiteral("modify other: not allowed"))) << encryption.toStdString();
    // Without a password, qpdf --check fails on the encrypted report.
    EXPECT_FALSE(qpdf({ QStringLiteral("--check"), report }).succeeded());

    // Encrypting again finds the file locked: it is decrypted and encrypted anew.
    context.pdfSecurity.Pdf_Permissions.clear();
    // The cleared permissions are saved first, because the next PDF2ANGO run works from the stored
    // settings.
    ASSERT_EQ(Pdf_Security_Save(context), 0);
    // The report is already encrypted at this point, so this run goes through decryption and then
    // encrypts again.
    ASSERT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done) << message.toStdString();
    // PDF2UnANGO removes the protection; --check then succeeds without a password, and both pages
    // survive.
    ASSERT_EQ(PDF2UnANGO(context, report, message, 1), PdfRun::Done) << message.toStdString();
    EXPECT_TRUE(qpdf({ QStringLiteral("--check"), report }).succeeded());
    EXPECT_EQ(pdfPageWidths(report).size(), 2);

    const QString lines = commandLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("/security"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("/password"))) << lines.toStdString();
    // Neither password may appear in any recorded command line of either tool.
    EXPECT_FALSE(lines.contains(kUser)) << lines.toStdString();
    EXPECT_FALSE(lines.contains(kMaster)) << lines.toStdString();
}

TEST_F(RealToolsTest, PageRangeCutsAndAWrongPasswordLeavesTheFile)
{
    const QString extract = context.settings.Output_Folder + QStringLiteral("report-2.PDF");
    // The first and last page are passed as strings, and 0 in ToolOutcome::number means the
    // extract was written. Page 2 of the sample is 300 wide.
    ASSERT_EQ(pdfPageRange(context, report, QStringLiteral("2"), QStringLiteral("2"), extract).number, 0);
    EXPECT_EQ(pdfPageWidths(extract), QList<int> { 300 });
    // Pages 3-4 do not exist in a two-page file, so the call fails and the earlier extract keeps
    // its single page.
    EXPECT_NE(pdfPageRange(context, report, QStringLiteral("3"), QStringLiteral("4"), extract).number, 0);
    EXPECT_EQ(pdfPageWidths(extract), QList<int> { 300 });

    QString message;
    ASSERT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done);
    const QByteArray locked = readFile(report);
    // With a wrong master password, decryption answers ToolFailed, names the file in the message,
    // and leaves the encrypted bytes as they were.
    context.pdfSecurity.Pdf_Master_Passwd = QStringLiteral("wrong");
    EXPECT_EQ(PDF2UnANGO(context, report, message, 1), PdfRun::ToolFailed);
    EXPECT_EQ(message, QStringLiteral("解除エラー report.PDF"));
    EXPECT_EQ(readFile(report), locked);
}

// The extract of a result that a password protects, opened with the master
// password, is protected as the result is: the same passwords, the same
// permissions; a derived name that is taken gets the first free number.
TEST_F(RealToolsTest, TheExtractOfAProtectedResultStaysProtected)
{
    QString message;
    ASSERT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done) << message.toStdString();
    const QString extract = context.settings.Output_Folder + QStringLiteral("report-2.PDF");
    // Occupies the derived name, so the extract has to move to "report-2 (2).PDF" while this file
    // keeps "mine".
    writeFile(QStringLiteral("out/report-2.PDF"), "mine");
    QString written;
    const ToolOutcome outcome
        = pdfPageRange(context, report, QStringLiteral("2"), QStringLiteral("2"), extract, &written, true);
    ASSERT_EQ(outcome.number, 0) << outcome.description.toStdString();
    EXPECT_EQ(written, context.settings.Output_Folder + QStringLiteral("report-2 (2).PDF"));
    EXPECT_EQ(readFile(extract), "mine");

    // qpdf answers 0 when the file needs a password.
    EXPECT_TRUE(qpdf({ QStringLiteral("--requires-password"), written }).succeeded());
    // Lists qpdf's encryption report for a file, opened with the user password, leaving out every
    // line that mentions a key.
    const auto encryption = [&](const QString& file) {
        const ProgramRun shown
            = qpdf({ QStringLiteral("--show-encryption"), QStringLiteral("--password=") + kUser, file });
        EXPECT_TRUE(shown.succeeded()) << shown.standardError.toStdString();
        // The key differs from file to file; the rest is the same.
        QStringList lines = QString::fromUtf8(shown.standardOutput).split(u'\n');
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("key")); });
        return lines;
    };
    // Same passwords and permissions: the two reports match line for line once the key lines are
    // removed.
    EXPECT_EQ(encryption(written), encryption(report));
    EXPECT_TRUE(encryption(written).join(u'\n').contains(QStringLiteral("print high resolution: allowed")));
    // Opening the protected report with the master password must not put it on a command line
    // either.
    EXPECT_FALSE(commandLines().contains(kMaster)) << commandLines().toStdString();
}

// What the tools say of a wrong password, a locked or damaged input and a
// range past the end reaches the user as a Japanese sentence; the tools' own
// words stay in the error log.
TEST_F(RealToolsTest, TheToolsFailuresAreToldInJapanese)
{
    QString message;
    const QString locked = context.settings.Output_Folder + QStringLiteral("locked.PDF");
    ASSERT_TRUE(QFile::copy(report, locked));
    ASSERT_EQ(PDF2ANGO(context, locked, message, 0), PdfRun::Done) << message.toStdString();
    const QString damaged = writeFile(QStringLiteral("out/damaged.PDF"), "%PDF-1.4\n1 0 obj <<");
    const QString extract = context.settings.Output_Folder + QStringLiteral("extract.PDF");

    // Each case runs one failing call and names both the sentence the user is shown and a phrase
    // expected in the tool's own description.
    const struct {
        const char* name;
        std::function<ToolOutcome()> run;
        QString sentence;
        QString toolWords;
    } cases[] = {
        { "wrong password",
            [&] {
                // The master password is restored right after the call, so later cases use the
                // correct one.
                context.pdfSecurity.Pdf_Master_Passwd = QStringLiteral("not the master");
                const ToolOutcome outcome = pdfDecryptInto(context, locked, extract);
                context.pdfSecurity.Pdf_Master_Passwd = kMaster;
                return outcome;
            },
            QStringLiteral("パスワードが違います。PDFセキュリティ設定で正しいマスターパスワードを入力してください。"),
            QStringLiteral("wrong password for") },
        { "locked input",
            [&] { return pdfPageRange(context, locked, QStringLiteral("1"), QStringLiteral("1"), extract); },
            QStringLiteral(
                "PDFにパスワードが掛かっています。PDFセキュリティ設定で正しいマスターパスワードを入力してください。"),
            QStringLiteral("is protected by a password") },
        { "damaged input", [&] { return pdfDecryptInto(context, damaged, extract); },
            QStringLiteral("PDFファイルが壊れています。元の文書からもう一度変換してください。"),
            QStringLiteral("damaged") },
        { "range past the end",
            [&] { return pdfPageRange(context, report, QStringLiteral("3"), QStringLiteral("4"), extract); },
            QStringLiteral("ページ範囲がページ数を超えています。ページ番号を確かめてください。"),
            QStringLiteral("goes past its end") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolOutcome outcome = c.run();
        EXPECT_NE(outcome.number, 0);
        EXPECT_TRUE(outcome.description.contains(c.toolWords)) << outcome.description.toStdString();
        EXPECT_EQ(pdfToolSentence(outcome), c.sentence) << outcome.description.toStdString();
        // No case may leave a partial extract behind.
        EXPECT_FALSE(QFile::exists(extract));
    }

    // The run's own report: the sentence in the notice, the words in the log.
    ui.shown.clear();
    // Decrypting a damaged file answers ToolFailed and shows a notice.
    EXPECT_EQ(PDF2UnANGO(context, damaged, message, 1), PdfRun::ToolFailed);
    ASSERT_FALSE(ui.shown.isEmpty());
    const QString notice = ui.shown.last().text;
    // The notice reads "解除エラー", the file name, " : ", then the sentence. The tool's English words
    // stay out of it and go only to the error log.
    EXPECT_TRUE(notice.contains(QStringLiteral("解除エラー damaged.PDF : PDFファイルが壊れています。")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("damaged or not a PDF"))) << notice.toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("damaged or not a PDF"))) << errorLog().toStdString();
}

} // namespace
