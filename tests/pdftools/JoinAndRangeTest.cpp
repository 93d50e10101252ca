// ConcatPDF /outfile: two inputs joined in order, or a range of one input's
// pages.

#include "common/ExitCodes.h"
#include "pdftools/PdfToolsFixture.h"

#include <qpdf/QPDFWriter.hh>

namespace {

// Adds one helper that runs ConcatPDF with /outfile and the output path ahead of the inputs, which
// keep the order given.
class JoinAndRange : public PdfTools {
protected:
    Ran concat(const QString& out, const QStringList& inputs)
    {
        return run(QStringLiteral("ConcatPDF"), QStringList { QStringLiteral("/outfile"), out } + inputs);
    }
};

TEST_F(JoinAndRange, JoinsTheFirstThenTheSecond)
{
    // Each page's width names it, so the widths read back from the output show which pages arrived
    // and in what order.
    const QString a = writePdf(QStringLiteral("a.pdf"), { 100, 200 });
    // The blank in this name checks that a path with a space still reaches the tool as one
    // argument.
    const QString b = writePdf(QStringLiteral("b b.pdf"), { 300 });
    // Two pages with no box of their own, 444 wide through the page tree, so the join must keep an
    // inherited box on each page.
    const QString inherited = writeInheritedBoxPdf(QStringLiteral("inherited.pdf"), 2, 444);
    // Each case joins first then second and lists the output widths expected; joining b with
    // itself must give its single page twice.
    const struct {
        const char* name;
        QString first;
        QString second;
        QList<int> widths;
    } cases[] = {
        { "a then b", a, b, { 100, 200, 300 } },
        { "b then a", b, a, { 300, 100, 200 } },
        { "a file with itself", b, b, { 300, 300 } },
        { "pages that inherit their box", a, inherited, { 100, 200, 444, 444 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes the same output path, so the exact widths expected also show that each
        // run replaces the previous file rather than adding to it.
        const QString out = path(QStringLiteral("joined.pdf"));
        const Ran ran = concat(out, { c.first, c.second });
        // ASSERT ends this case on a failed run, with the tool's standard error printed, before
        // the widths of a stale file are read.
        ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
        EXPECT_EQ(pageWidths(out), c.widths);
    }

    // Into the first input itself.
    ASSERT_EQ(concat(a, { a, b }).exitCode, PdfToolExitCode::Written);
    // Writing over input a still yields a's two pages and then b's, so the tool must have read a
    // in full before replacing it.
    EXPECT_EQ(pageWidths(a), (QList<int> { 100, 200, 300 }));
}

TEST_F(JoinAndRange, ExtractsTheRange)
{
    // Widths 100 to 500 make page n 100 times n wide, so the range #2-3 must yield 200 and 300.
    const QString five = writePdf(QStringLiteral("five.pdf"), { 100, 200, 300, 400, 500 });
    // The last "#" followed by FIRST-LAST ends the path; an earlier one is the name's.
    const QString hashed = writePdf(QStringLiteral("no#1-2 #3.pdf"), { 100, 200, 300 });
    // Three pages that inherit a 444 box; pages 2 and 3 must keep it once they are taken out of
    // their tree.
    const QString inherited = writeInheritedBoxPdf(QStringLiteral("inherited.pdf"), 3, 444);
    // The "#05-5" case expects the leading zero to be read as page 5, so only the 500-wide page
    // comes out.
    const struct {
        const char* name;
        QString argument;
        QList<int> widths;
    } cases[] = {
        { "middle pages", five + QStringLiteral("#2-3"), { 200, 300 } },
        { "one page", five + QStringLiteral("#1-1"), { 100 } },
        { "all pages", five + QStringLiteral("#1-5"), { 100, 200, 300, 400, 500 } },
        { "a first page typed 05", five + QStringLiteral("#05-5"), { 500 } },
        { "a path holding #", hashed + QStringLiteral("#2-3"), { 200, 300 } },
        { "pages that inherit their box", inherited + QStringLiteral("#2-3"), { 444, 444 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path(QStringLiteral("range.pdf"));
        const Ran ran = concat(out, { c.argument });
        ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
        EXPECT_EQ(pageWidths(out), c.widths);
    }
}

// The extract of a file that anyone may open but whose permissions are
// guarded keeps that protection; the rest of the source stays behind.
TEST_F(JoinAndRange, AnExtractKeepsTheSourcesProtection)
{
    // Sets the owner password "owner", turns off each permission and printing, and encrypts the
    // metadata too.
    const QString guarded = writePdf(QStringLiteral("guarded.pdf"), { 100, 200, 300 }, [](QPDFWriter& writer) {
        writer.setR6EncryptionParameters("", "owner", false, false, false, false, false, false, qpdf_r3p_none, true);
    });
    const QString out = path(QStringLiteral("extract.pdf"));
    // #3-3 takes only the last page, which is 300 wide.
    ASSERT_EQ(concat(out, { guarded + QStringLiteral("#3-3") }).exitCode, PdfToolExitCode::Written);
    // Opened with no password, so the extract can be read, while the permission checks still see
    // the source's refusals.
    const std::unique_ptr<QPDF> extract = open(out);
    ASSERT_NE(extract, nullptr);
    EXPECT_TRUE(extract->isEncrypted());
    EXPECT_FALSE(extract->allowPrintLowRes());
    EXPECT_FALSE(extract->allowExtractAll());
    EXPECT_EQ(pageWidths(out), QList<int> { 300 });
    // Opening with the owner password must match it, which shows that the owner password carried
    // over along with the restrictions.
    const std::unique_ptr<QPDF> asOwner = open(out, "owner");
    ASSERT_NE(asOwner, nullptr);
    EXPECT_TRUE(asOwner->ownerPasswordMatched());
}

// A source that a password protects opens with the password piped in (the
// master password, or the user password); the extract keeps its protection:
// the same passwords, the same permissions.
TEST_F(JoinAndRange, AProtectedSourceOpensWithThePasswordAndTheExtractKeepsItsProtection)
{
    // User and master passwords differ and only low-resolution printing is allowed, so a copied
    // permission set differs from both all-on and all-off.
    const QString locked = writePdf(QStringLiteral("locked.pdf"), { 100, 200, 300 }, [](QPDFWriter& writer) {
        writer.setR6EncryptionParameters(
            "user-secret", "master-secret", false, false, false, false, false, false, qpdf_r3p_low, true);
    });
    // Each password is piped in after /password -, ending in a newline; either one must unlock the
    // source.
    for (const char* password : { "master-secret", "user-secret" }) {
        SCOPED_TRACE(password);
        const QString out = path(QStringLiteral("extract.pdf"));
        const Ran ran = run(QStringLiteral("ConcatPDF"),
            { QStringLiteral("/password"), QStringLiteral("-"), QStringLiteral("/outfile"), out,
                locked + QStringLiteral("#2-3") },
            QByteArray(password) + '\n');
        ASSERT_EQ(ran.exitCode, PdfToolExitCode::Written) << ran.error.toStdString();
        // Opening with no password must fail: the extract is still locked.
        EXPECT_EQ(open(out), nullptr) << "the extract opens without a password";
        EXPECT_EQ(pageWidths(out, "user-secret"), (QList<int> { 200, 300 }));
        const std::unique_ptr<QPDF> asUser = open(out, "user-secret");
        ASSERT_NE(asUser, nullptr);
        const std::unique_ptr<QPDF> source = open(locked, "user-secret");
        // Both files are read as the user, so the two permission lists compare what a user may do.
        EXPECT_EQ(permissions(*asUser), permissions(*source));
        const std::unique_ptr<QPDF> asOwner = open(out, "master-secret");
        ASSERT_NE(asOwner, nullptr);
        EXPECT_TRUE(asOwner->ownerPasswordMatched());
    }
    // A wrong password must fail the run, name the problem in standard error without echoing the
    // guess, and leave no output file.
    const Ran wrong = run(QStringLiteral("ConcatPDF"),
        { QStringLiteral("/password"), QStringLiteral("-"), QStringLiteral("/outfile"), path(QStringLiteral("no.pdf")),
            locked + QStringLiteral("#1-1") },
        "bad-guess\n");
    EXPECT_EQ(wrong.exitCode, PdfToolExitCode::Failed);
    EXPECT_TRUE(wrong.error.contains(QStringLiteral("wrong password for"))) << wrong.error.toStdString();
    EXPECT_FALSE(wrong.error.contains(QStringLiteral("bad-guess"))) << wrong.error.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no.pdf"))));
}

} // namespace
