// Failures of the PDF tools: a one-line reason without any password, exit 1
// for the work and 2 for the command line, and nothing written: an existing
// output stays as it was and no temporary is left behind.

#include "common/ExitCodes.h"
#include "pdftools/PdfToolsFixture.h"

#include <QDir>

#include <qpdf/QPDFWriter.hh>

namespace {

// Every password that appears in a case below; none may show up in a tool's error output.
const QStringList kSecrets
    = { QStringLiteral("user-secret"), QStringLiteral("master-secret"), QStringLiteral("bad-guess") };

// One refused command: the tool, its arguments, what standard input carries, and a phrase its
// first error line must contain.
struct FailureCase {
    const char* name;
    QString program;
    QStringList arguments;
    QByteArray input; // standard input
    QString reason; // a part of the message
};

class Failures : public PdfTools {
protected:
    // Builds the shared inputs once per test: a five-page file, a file locked with both passwords
    // and every permission, and an earlier output that every case must leave alone.
    Failures()
    {
        five = writePdf(QStringLiteral("in/five.pdf"), { 100, 200, 300, 400, 500 });
        locked = writePdf(QStringLiteral("in/locked.pdf"), { 100 }, [](QPDFWriter& writer) {
            writer.setR6EncryptionParameters(
                "user-secret", "master-secret", true, true, true, true, true, true, qpdf_r3p_full, true);
        });
        QDir().mkpath(path(QStringLiteral("out")));
        existing = writeFile(QStringLiteral("out/existing.pdf"), "the earlier output");
    }

    // Runs each case, checking the message and that the output folder
    // holds what it held before.
    void expectRefused(const std::vector<FailureCase>& cases, int exitCode)
    {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The folder listing is taken before each run, so a temporary left behind or a file
            // created shows up as a difference.
            const QStringList before = filesIn(path(QStringLiteral("out")));
            const Ran ran = run(c.program, c.arguments, c.input);
            EXPECT_EQ(ran.exitCode, exitCode);
            // Only the first line of standard error is checked for the tool's name and the reason.
            // The usage text may follow it, and does so exactly for exit code BadUsage.
            const QString firstLine = ran.error.section(u'\n', 0, 0);
            EXPECT_TRUE(firstLine.startsWith(c.program + QStringLiteral(": "))) << ran.error.toStdString();
            EXPECT_TRUE(firstLine.contains(c.reason)) << ran.error.toStdString();
            EXPECT_EQ(ran.error.contains(QStringLiteral("usage:")), exitCode == PdfToolExitCode::BadUsage);
            for (const QString& secret : kSecrets)
                EXPECT_FALSE(ran.error.contains(secret)) << ran.error.toStdString();
            // A refused run leaves the output folder's listing and the earlier output's bytes
            // unchanged.
            EXPECT_EQ(filesIn(path(QStringLiteral("out"))), before);
            EXPECT_EQ(readFile(existing), QByteArray("the earlier output"));
        }
    }

    QString five;
    QString locked;
    QString existing;
};

TEST_F(Failures, WorkThatFailsLeavesTheOutputAlone)
{
    const QString damaged = writeFile(QStringLiteral("in/damaged.pdf"), "%PDF-1.4\nthis is no PDF at all\n");
    // qpdf reads past a wrong cross-reference offset by rebuilding the table.
    const QByteArray whole = readFile(five);
    // Everything before the last "startxref" is kept, and the offset is replaced by 12, so the
    // cross-reference lookup starts at the wrong place. The case below expects DecryptPDF to
    // refuse this file as damaged.
    const QString misplaced = writeFile(
        QStringLiteral("in/misplaced.pdf"), whole.left(whole.lastIndexOf("startxref")) + "startxref\n12\n%%EOF\n");
    const QString missing = path(QStringLiteral("in/missing.pdf"));
    const QString concat = QStringLiteral("ConcatPDF");
    const QString decrypt = QStringLiteral("DecryptPDF");
    const QString encrypt = QStringLiteral("/security");
    const QString outfile = QStringLiteral("/outfile");
    // An input is written as IN#FIRST-LAST. A "#1-1" suffix therefore asks for page 1 only, and
    // "#4-9" on the five-page file runs past its end. With 128-bit keys a password must be ASCII,
    // so "master-secret-é" is refused.
    expectRefused(
        {
            { "wrong password", decrypt, { "/password", "bad-guess", locked, existing }, {}, "wrong password for" },
            { "wrong password piped", decrypt, { "/password", "-", locked, existing }, "bad-guess\n",
                "wrong password for" },
            { "encrypting a protected file", concat,
                { encrypt, "256", "user-secret", "master-secret", outfile, existing, locked }, {},
                "is protected by a password" },
            { "joining a protected file", concat, { outfile, existing, five, locked }, {},
                "is protected by a password" },
            { "not a PDF", concat, { outfile, existing, damaged + "#1-1" }, {}, "is damaged" },
            { "a PDF that only a repair would read", decrypt, { "/password", "x", misplaced, existing }, {},
                "is damaged: file is damaged" },
            { "a missing input", concat, { outfile, existing, five, missing }, {}, "No such file or directory" },
            { "a range past the end", concat, { outfile, existing, five + "#4-9" }, {},
                "has 5 pages: the range 4-9 goes past its end" },
            { "a 128-bit password beyond ASCII", concat,
                { encrypt, "128", "user-secret", "master-secret-é", outfile, existing, five }, {}, "ASCII" },
            { "a missing output folder", concat, { outfile, path("out/none/x.pdf"), five + "#1-1" }, {},
                "cannot write in the folder" },
            { "an output that is a folder", concat, { outfile, path("out"), five + "#1-1" }, {}, "is a folder" },
        },
        PdfToolExitCode::Failed);
}

TEST_F(Failures, CommandLinesTheToolsDoNotTake)
{
    const QString concat = QStringLiteral("ConcatPDF");
    const QString decrypt = QStringLiteral("DecryptPDF");
    const QString encrypt = QStringLiteral("/security");
    const QString outfile = QStringLiteral("/outfile");
    const QString out = path(QStringLiteral("out/new.pdf"));
    // Each of these is refused before any PDF is touched, with exit 2 and the usage text.
    // Arguments are counted from /security as 1, so "bad-guess" in the permission case is argument
    // 5. Key sizes other than 128 or 256 are refused, and so is an empty master password. Joining
    // needs a range when it has one input and refuses a third input. Each "-" needs its own line
    // on standard input.
    expectRefused(
        {
            { "no arguments", concat, {}, {}, "starts with /security, /outfile or /password" },
            { "a password without a range", concat, { "/password", "-", outfile, out, five, five }, "secret\n",
                "/password takes PASSWORD, then /outfile OUT IN#FIRST-LAST" },
            { "a range's password not piped", concat, { "/password", "-", outfile, out, five + "#1-1" }, {},
                "standard input ended before password 1 of 1" },
            { "RC4-sized keys", concat, { encrypt, "40", "user-secret", "master-secret", outfile, out, five }, {},
                "KEYBITS must be 128 or 256" },
            { "a stray word where permissions go", concat,
                { encrypt, "256", "user-secret", "master-secret", "bad-guess", outfile, out, five }, {},
                "argument 5 is not a permission word" },
            { "no input after /outfile", concat, { encrypt, "256", "user-secret", "master-secret", outfile, out }, {},
                "/security takes" },
            { "standard input ends early", concat, { encrypt, "256", "-", "-", outfile, out, five }, "user-secret\n",
                "standard input ended before password 2 of 2" },
            { "an empty master password", concat, { encrypt, "256", "-", "-", outfile, out, five }, "user-secret\n\n",
                "the master password is empty" },
            { "one input without a range", concat, { outfile, out, five }, {}, "IN#FIRST-LAST" },
            { "three inputs", concat, { outfile, out, five, five, five }, {}, "/outfile takes OUT" },
            { "the last page before the first", concat, { outfile, out, five + "#5-3" }, {},
                "the last page (3) comes before the first (5)" },
            { "page 0", concat, { outfile, out, five + "#0-2" }, {}, "there is no page 0" },
            { "decrypting without /password", decrypt, { five, out }, {}, "/password MASTER IN OUT" },
            { "no password piped", decrypt, { "/password", "-", locked, out }, {},
                "standard input ended before password 1 of 1" },
        },
        PdfToolExitCode::BadUsage);
}

} // namespace
