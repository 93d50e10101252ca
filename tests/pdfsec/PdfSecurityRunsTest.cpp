/*
 * Checks PDF2ANGO, PDF2UnANGO and Pdf_Concat_Add against shell scripts given to standInConcat and
 * standInDecrypt. Those scripts leave a record beside the tool path: a ".args" file that exists
 * only once the tool has run, and the standard input, which standardInputOf reads. Each test calls
 * secured to store the passwords, places a PDF in the output folder with result, and runs one
 * step. It then checks the answer, the message, the file's bytes and what is left in the folder.
 * Pdf_Ango_Chk, saved with Pdf_Security_Save, and the fourth argument of PDF2ANGO decide whether
 * anything runs and whether editPdfSecurity is asked first.
 */
#include "pdfsec/PdfSecurityRuns.h"

#include "support/PdfSecFixture.h"

#include <QDir>

namespace {

class PdfSecurityRunsTest : public PdfSecFixture {
protected:
    // The files beside `name` in the output folder, temporaries included.
    QStringList outputFolderFiles() const
    {
        // QDir::Hidden lists dot-named temporaries too, so a leftover shows up in the comparison;
        // QDir::Name keeps the order fixed for list equality.
        return QDir(context.settings.Output_Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(PdfSecurityRunsTest, EncryptionHandsThePasswordsThroughStandardInputAndReplacesTheFile)
{
    standInConcat(kWritesPdf);
    secured(QStringLiteral("open sesame"), QStringLiteral("owner key"));
    const QString report = result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    QString message;

    // With 0 as the last argument the edit window is not asked, unlike the test that passes 1, so
    // the two passwords stored by secured are the ones used.
    EXPECT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done);

    const QStringList arguments = argumentsOf(concatPdf());
    // Expected layout: /security 256 - - printing /outfile TEMP REPORT. Each "-" tells the tool to
    // take that password from standard input.
    ASSERT_EQ(arguments.size(), 8) << arguments.join(u'|').toStdString();
    EXPECT_EQ(arguments.mid(0, 6),
        (QStringList { QStringLiteral("/security"), QStringLiteral("256"), QStringLiteral("-"), QStringLiteral("-"),
            QStringLiteral("printing"), QStringLiteral("/outfile") }));
    // A unique temporary beside the file; the file itself last.
    EXPECT_EQ(QFileInfo(arguments[6]).absolutePath(), QFileInfo(report).absolutePath());
    EXPECT_NE(arguments[6], report);
    EXPECT_EQ(arguments[7], report);
    // The passwords may appear only on standard input, never among the arguments.
    EXPECT_FALSE(arguments.join(u' ').contains(QStringLiteral("sesame")));
    // The user password comes first and the master password second, one line each.
    EXPECT_EQ(standardInputOf(concatPdf()), "open sesame\nowner key\n");
    // kWritesPdf puts "%PDF-1.7 made\n" in front of the input, so this shows that the report was
    // replaced by the tool's output.
    EXPECT_EQ(readFile(report), "%PDF-1.7 made\n%PDF-1.4 plain");
    // Only the report remains, so the temporary was moved over it rather than left beside it.
    EXPECT_EQ(outputFolderFiles(), QStringList { QStringLiteral("report.PDF") });
}

TEST_F(PdfSecurityRunsTest, NamesAndSwitchesDecideWhetherAnythingRuns)
{
    standInConcat(kWritesPdf);
    secured();
    // A ".pdfx" name still counts as a PDF and runs the tool. A ".txt" name answers NotPdf without
    // running it. With encryption switched off (0), the answer is Done and nothing runs.
    const struct {
        QString name;
        int encryption;
        int answer;
        bool ran;
    } cases[] = {
        { QStringLiteral("report.pdfx"), 1, PdfRun::Done, true },
        { QStringLiteral("report.txt"), 1, PdfRun::NotPdf, false },
        { QStringLiteral("report.PDF"), 0, PdfRun::Done, false },
    };
    for (const auto& c : cases) {
        // The marker from the previous case is removed, so c.ran reflects this case's run alone.
        QFile::remove(concatPdf() + QStringLiteral(".args"));
        context.pdfSecurity.Pdf_Ango_Chk = c.encryption;
        // The switch is saved before each run, as every test that changes it does.
        ASSERT_EQ(Pdf_Security_Save(context), 0);
        const QString file = result(c.name, "%PDF-1.4 plain");
        QString message;
        EXPECT_EQ(PDF2ANGO(context, file, message, 0), c.answer) << c.name.toStdString();
        EXPECT_EQ(QFile::exists(concatPdf() + QStringLiteral(".args")), c.ran) << c.name.toStdString();
    }

    QString message;
    // A path that does not exist answers NotPdf, and the message names the full path.
    EXPECT_EQ(
        PDF2ANGO(context, context.settings.Output_Folder + QStringLiteral("none.PDF"), message, 0), PdfRun::NotPdf);
    EXPECT_EQ(message, QStringLiteral("not Exist = ") + context.settings.Output_Folder + QStringLiteral("none.PDF"));
}

TEST_F(PdfSecurityRunsTest, AFailedToolLeavesTheOriginalAndNoPasswordInTheLog)
{
    standInConcat(kFails);
    // Both tools fail. The log below shows that a failed encryption was followed by a decryption
    // attempt ("解除エラー"), while the message reports only the encryption error.
    standInDecrypt(kFails);
    secured(QStringLiteral("open sesame"), QStringLiteral("owner key"));
    const QString report = result(QStringLiteral("report.PDF"), "%PDF-1.4 the user's own");
    QString message;

    EXPECT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::ToolFailed);

    EXPECT_EQ(message, QStringLiteral("暗号化エラー report.PDF"));
    // The failed run leaves the user's bytes untouched.
    EXPECT_EQ(readFile(report), "%PDF-1.4 the user's own");
    QStringList left = outputFolderFiles();
    // R3817.ERR is set aside because it appears in the folder next to the report; apart from it,
    // no temporary may be left.
    left.removeAll(QStringLiteral("R3817.ERR"));
    EXPECT_EQ(left, QStringList { QStringLiteral("report.PDF") });
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("暗号化エラー report.PDF"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("解除エラー report.PDF"))) << log.toStdString();
    // The log also carries the text "cannot read", which the message leaves out.
    EXPECT_TRUE(log.contains(QStringLiteral("cannot read"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("sesame"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("owner key"))) << log.toStdString();
}

TEST_F(PdfSecurityRunsTest, AnEncryptedInputIsDecryptedOnceAndEncryptedAgain)
{
    // The first run fails, the second finds the input decrypted.
    standInConcat("if [ ! -e \"$0.tried\" ]; then touch \"$0.tried\"; echo encrypted >&2; exit 1; fi\n" + kWritesPdf);
    // Sequence: ConcatPDF fails once and leaves its ".tried" marker, this script writes a
    // decrypted copy into "$out", and the second ConcatPDF run succeeds. That gives "%PDF-1.7
    // made\n" followed by "%PDF-1.4 decrypted\n".
    standInDecrypt("{ printf '%%PDF-1.4 decrypted\\n'; } > \"$out\"\n");
    secured();
    const QString report = result(QStringLiteral("report.PDF"), "%PDF-1.4 locked");
    QString message;

    EXPECT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::Done);
    EXPECT_EQ(readFile(report), "%PDF-1.7 made\n%PDF-1.4 decrypted\n");
    // DecryptPDF gets "/password -" and the report, and it reads the master password from standard
    // input. "ownerkey" is the master password secured() stores by default.
    EXPECT_EQ(argumentsOf(decryptPdf()).mid(0, 3),
        (QStringList { QStringLiteral("/password"), QStringLiteral("-"), report }));
    EXPECT_EQ(standardInputOf(decryptPdf()), "ownerkey\n");
}

TEST_F(PdfSecurityRunsTest, AskingShowsTheWindowWhoseAnswerDecides)
{
    standInConcat(kWritesPdf);
    secured();
    context.pdfSecurity.Pdf_Ango_Chk = 0;
    ASSERT_EQ(Pdf_Security_Save(context), 0);
    bool confirm = false;
    // The callback stands where the window would be shown. It types a user password and returns
    // confirm as the user's answer.
    context.editPdfSecurity = [&](PdfSecurityEdit& values) {
        values.userPassword = QStringLiteral("typed");
        return confirm;
    };
    const QString report = result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    QString message;

    // With confirm false the run still answers Done, but no tool runs and the file stays plain.
    EXPECT_EQ(PDF2ANGO(context, report, message, 1), PdfRun::Done);
    EXPECT_FALSE(QFile::exists(concatPdf() + QStringLiteral(".args")));
    EXPECT_EQ(readFile(report), "%PDF-1.4 plain");

    confirm = true;
    EXPECT_EQ(PDF2ANGO(context, report, message, 1), PdfRun::Done);
    EXPECT_EQ(standardInputOf(concatPdf()), "typed\nownerkey\n");
    // Confirming also turns encryption on in the stored settings.
    EXPECT_EQ(context.pdfSecurity.Pdf_Ango_Chk, 1);
}

TEST_F(PdfSecurityRunsTest, AMissingToolIsReported)
{
    // No tool script is installed here, so both encryption and decryption answer ToolMissing
    // before touching the file.
    secured();
    const QString report = result(QStringLiteral("report.PDF"), "%PDF-1.4 plain");
    QString message;
    EXPECT_EQ(PDF2ANGO(context, report, message, 0), PdfRun::ToolMissing);
    EXPECT_EQ(message, QStringLiteral("暗号設定ソフトウェアが指定されていません"));
    EXPECT_EQ(PDF2UnANGO(context, report, message, 1), PdfRun::ToolMissing);
    EXPECT_EQ(readFile(report), "%PDF-1.4 plain");
}

TEST_F(PdfSecurityRunsTest, JoinAppendsOrCopiesIntoAMissingTarget)
{
    // The script writes the concatenation of two files to "$out"; the test only needs the joined
    // bytes.
    standInConcat("cat \"$in\" \"$4\" > \"$out\"\n");
    secured();
    const QString first = result(QStringLiteral("first.PDF"), "%PDF-A\n");
    const QString second = result(QStringLiteral("second.PDF"), "%PDF-B\n");
    const QString missing = context.settings.Output_Folder + QStringLiteral("joined.PDF");

    // When the target does not exist, the second file is copied to it and no tool runs.
    Pdf_Concat_Add(context, missing, second);
    EXPECT_EQ(readFile(missing), "%PDF-B\n");
    EXPECT_FALSE(QFile::exists(concatPdf() + QStringLiteral(".args")));

    // When the target exists, the tool runs with the added file as its last argument, so the bytes
    // are "%PDF-A\n" followed by "%PDF-B\n".
    Pdf_Concat_Add(context, first, second);
    EXPECT_EQ(readFile(first), "%PDF-A\n%PDF-B\n");
    EXPECT_EQ(argumentsOf(concatPdf()).last(), second);
}

} // namespace
