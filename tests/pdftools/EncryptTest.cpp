// ConcatPDF /security: AES only, exactly the permissions named, passwords
// given plainly or one line each on standard input.

#include "common/ExitCodes.h"
#include "pdftools/PdfToolsFixture.h"

namespace {

// What every AES file allows, whatever is asked: readers ignore the bit.
const QString kAlways = QStringLiteral("accessibility");

// One ConcatPDF /security run paired with what qpdf must find in its output. revision and method
// follow the key size: 256 gives revision 6 with e_aesv3, and 128 gives revision 4 with e_aes.
struct EncryptCase {
    const char* name;
    QStringList words; // after "/security"
    QByteArray input; // standard input
    int revision;
    QPDF::encryption_method_e method;
    QStringList allowed;
};

class Encrypt : public PdfTools { };

TEST_F(Encrypt, GrantsExactlyTheNamedPermissionsWithAes)
{
    const QString source = writePdf(QStringLiteral("in.pdf"), { 100, 200, 300 });
    // Each word maps onto qpdf's permissions. printing grants print-high and print-low.
    // modify-contents grants modify-other and assemble. copy grants extract. modify-annotations
    // grants annotate and forms. The words are matched in any case.
    const EncryptCase cases[] = {
        { "nothing granted", { "256", "user", "master" }, {}, 6, QPDF::e_aesv3, { kAlways } },
        { "printing", { "128", "user", "master", "printing" }, {}, 4, QPDF::e_aes,
            { "print-high", "print-low", kAlways } },
        { "modify-contents", { "256", "user", "master", "modify-contents" }, {}, 6, QPDF::e_aesv3,
            { "modify-other", "assemble", kAlways } },
        { "copy", { "128", "user", "master", "copy" }, {}, 4, QPDF::e_aes, { "extract", kAlways } },
        { "modify-annotations", { "256", "user", "master", "modify-annotations" }, {}, 6, QPDF::e_aesv3,
            { kAlways, "annotate", "forms" } },
        { "all four, any case, piped with CRLF",
            { "256", "-", "-", "Printing", "MODIFY-CONTENTS", "copy", "modify-annotations" }, "user\r\nmaster\r\n", 6,
            QPDF::e_aesv3,
            { "print-high", "print-low", "modify-other", "assemble", "extract", kAlways, "annotate", "forms" } },
        { "piped, the last line without its end", { "128", "-", "-", "printing", "copy" }, "user\nmaster", 4,
            QPDF::e_aes, { "print-high", "print-low", "extract", kAlways } },
    };
    for (const EncryptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path(QStringLiteral("out.pdf"));
        // Removing the output makes each case write a fresh file rather than pass on the previous
        // case's result.
        QFile::remove(out);
        // Argument order: /security KEYBITS USER MASTER, then the permission words, then /outfile
        // OUT IN. The switches are given in mixed case to show that case does not matter.
        const Ran ran = run(QStringLiteral("ConcatPDF"),
            QStringList { QStringLiteral("/SECURITY") } + c.words
                + QStringList { QStringLiteral("/OutFile"), out, source },
            c.input);
        ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
        EXPECT_TRUE(ran.error.isEmpty()) << ran.error.toStdString();

        // The file cannot be opened without a password because the user password is set.
        EXPECT_EQ(open(out), nullptr) << "opens without a password";
        EXPECT_EQ(open(out, "wrong"), nullptr);
        const std::unique_ptr<QPDF> asUser = open(out, "user");
        ASSERT_NE(asUser, nullptr);
        EXPECT_TRUE(asUser->userPasswordMatched());
        // Only the user password matched, so permissions() reports what a reader using the user
        // password is allowed.
        EXPECT_FALSE(asUser->ownerPasswordMatched());
        int revision = 0, p = 0, version = 0;
        QPDF::encryption_method_e streams = QPDF::e_none, strings = QPDF::e_none, files = QPDF::e_none;
        ASSERT_TRUE(asUser->isEncrypted(revision, p, version, streams, strings, files));
        EXPECT_EQ(revision, c.revision);
        EXPECT_EQ(streams, c.method);
        EXPECT_EQ(strings, c.method);
        EXPECT_EQ(permissions(*asUser), c.allowed);
        EXPECT_EQ(pageWidths(out, "user"), (QList<int> { 100, 200, 300 }));
        const std::unique_ptr<QPDF> asMaster = open(out, "master");
        ASSERT_NE(asMaster, nullptr);
        EXPECT_TRUE(asMaster->ownerPasswordMatched());
    }
}

// A user password may be empty: anyone opens the file, the master password
// still guards the permissions. The file may be encrypted in place.
TEST_F(Encrypt, EmptyUserPasswordAndInPlace)
{
    const QString file = writePdf(QStringLiteral("same.pdf"), { 100, 200 });
    // The empty first line of standard input is the user password, and "master" on the second line
    // is the master password. The same path serves as both output and input.
    const Ran ran = run(QStringLiteral("ConcatPDF"),
        { QStringLiteral("/security"), QStringLiteral("256"), QStringLiteral("-"), QStringLiteral("-"),
            QStringLiteral("/outfile"), file, file },
        "\nmaster\n");
    ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
    const std::unique_ptr<QPDF> anyone = open(file);
    ASSERT_NE(anyone, nullptr);
    EXPECT_TRUE(anyone->isEncrypted());
    EXPECT_EQ(permissions(*anyone), QStringList { kAlways });
    EXPECT_EQ(pageWidths(file), (QList<int> { 100, 200 }));
    // Encrypting in place leaves no temporary beside the file.
    EXPECT_EQ(filesIn(path(QString())), QStringList { QStringLiteral("same.pdf") });
}

} // namespace
