// DecryptPDF: any protection the file uses comes off with its master (or
// user) password.

#include "common/ExitCodes.h"
#include "pdftools/PdfToolsFixture.h"

#include <QFile>

#include <qpdf/QPDFWriter.hh>

namespace {

// Adds nothing to PdfTools; it only names the suite.
class Decrypt : public PdfTools { };

TEST_F(Decrypt, WritesTheFileUnprotected)
{
    using Protect = std::function<void(QPDFWriter&)>;
    // Revision 3 with RC4, as the case name says; every permission flag is false.
    const Protect rc4 = [](QPDFWriter& writer) {
        writer.setR3EncryptionParametersInsecure(
            "user", "master", false, false, false, false, false, false, qpdf_r3p_none);
    };
    const Protect aes128 = [](QPDFWriter& writer) {
        // The last two arguments, both true, encrypt the metadata and choose AES for revision 4.
        writer.setR4EncryptionParametersInsecure(
            "user", "master", false, false, false, false, false, false, qpdf_r3p_none, true, true);
    };
    const Protect aes256 = [](QPDFWriter& writer) {
        writer.setR6EncryptionParameters(
            "user", "master", false, false, false, false, false, false, qpdf_r3p_none, true);
    };
    // With "-" as the password, DecryptPDF reads the first line of standard input. Its line end,
    // "\n" or "\r\n", is not part of the password.
    const struct {
        const char* name;
        Protect protect;
        QString password; // on the command line
        QByteArray input; // standard input
    } cases[] = {
        { "RC4 128, master password", rc4, QStringLiteral("master"), {} },
        { "AES-128, master password piped", aes128, QStringLiteral("-"), "master\n" },
        { "AES-256, master password piped with CRLF", aes256, QStringLiteral("-"), "master\r\n" },
        { "AES-256, user password", aes256, QStringLiteral("user"), {} },
        { "not protected at all", {}, QStringLiteral("anything"), {} },
    };
    // Either password opens every protection used here. A file with no protection at all is still
    // written out, unprotected, whatever password is given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // writePdf makes pages 100 and 200 wide and applies c.protect when it is set; the empty
        // one leaves the file plain.
        const QString in = writePdf(QStringLiteral("in.pdf"), { 100, 200 }, c.protect);
        const QString out = path(QStringLiteral("out.pdf"));
        // The switch is matched without regard to case, as "/PASSWORD" here and "/password" below
        // show.
        const Ran ran
            = run(QStringLiteral("DecryptPDF"), { QStringLiteral("/PASSWORD"), c.password, in, out }, c.input);
        ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
        const std::unique_ptr<QPDF> plain = open(out);
        ASSERT_NE(plain, nullptr);
        EXPECT_FALSE(plain->isEncrypted());
        EXPECT_EQ(pageWidths(out), (QList<int> { 100, 200 }));
    }
}

TEST_F(Decrypt, InPlaceKeepsWhoMayReadTheFile)
{
    const QString file = writePdf(QStringLiteral("same.pdf"), { 100, 200 }, [](QPDFWriter& writer) {
        writer.setR6EncryptionParameters(
            "user", "master", false, false, false, false, false, false, qpdf_r3p_none, true);
    });
    // Readable by its owner only, as it stays.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(file, ownerOnly));
    const Ran ran = run(
        QStringLiteral("DecryptPDF"), { QStringLiteral("/password"), QStringLiteral("-"), file, file }, "master\n");
    ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
    const std::unique_ptr<QPDF> plain = open(file);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isEncrypted());
    // ReadUser and WriteUser are masked out because Qt reports them for the current user,
    // separately from the owner bits. Only the owner, group and other bits are compared.
    EXPECT_EQ(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    // Decrypting in place leaves no temporary beside the file.
    EXPECT_EQ(filesIn(path(QString())), QStringList { QStringLiteral("same.pdf") });
}

} // namespace
