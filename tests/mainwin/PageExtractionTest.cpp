#include "mainwin/PageExtraction.h"

#include "support/PdfSecFixture.h"
#include "support/Samples.h"

#include <QDir>

namespace {

// Cuts "pages" out of a stand-in PDF whose lines are its pages; refuses a
// range past the last page. A real PDF that a password protects it takes
// only with the password "ownerkey" on standard input, and copies it whole.
const QByteArray kCutsPages
    = "range=${3##*#}; first=${range%-*}; last=${range#*-}\n"
      "if grep -q /Encrypt \"$in\"; then\n"
      "  [ \"$(cat \"$0.stdin\")\" = ownerkey ] || { echo \"wrong password for $in\" >&2; exit 1; }\n"
      "  cp \"$in\" \"$out\"; exit 0\n"
      "fi\n"
      "if [ \"$last\" -ge \"$(wc -l < \"$in\")\" ]; then echo \"past the end: $in\" >&2; exit 1; fi\n"
      "{ echo '%PDF-1.4'; sed -n \"$((first + 1)),$((last + 1))p\" \"$in\"; } > \"$out\"\n";

// A real PDF of three pages that opens only with a password.
void writeProtectedPdf(const QString& path)
{
    writeEmptyPagesPdf(path, { 100, 200, 300 }, 400, [](QPDFWriter& writer) {
        writer.setR6EncryptionParameters(
            "opensesame", "ownerkey", false, false, false, false, false, false, qpdf_r3p_full, true);
    });
}

class PageExtractionTest : public PdfSecFixture {
protected:
    PageExtractionTest()
    {
        standInConcat(kCutsPages);
        secured();
    }

    QString output(const QString& name) const { return context.settings.Output_Folder + name; }
    QStringList documents() const
    {
        QStringList names = QDir(context.settings.Output_Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(QStringLiteral("R3817.ERR"));
        return names;
    }

    QString shown = QStringLiteral("report.PDF");
    PageExtraction extraction { context, [this] { return output(shown); } };
};

const QByteArray kFivePages = "%PDF-1.4\np1\np2\np3\np4\np5\n";

TEST_F(PageExtractionTest, PagesTwoToThreeBecomeTheDashTwoFile)
{
    result(shown, kFivePages);
    extraction.firstPage = QStringLiteral("2");
    extraction.lastPage = QStringLiteral("3");
    ui.answers = { Ui::Yes };

    extraction.run();

    EXPECT_EQ(argumentsOf(concatPdf()).last(), output(shown) + QStringLiteral("#2-3"));
    EXPECT_EQ(extraction.extractName(), QStringLiteral("report-2.PDF"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2.PDF"))), "%PDF-1.4\np2\np3\n");
    EXPECT_EQ(extraction.status(), QStringLiteral("OK"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("OK"));
}

TEST_F(PageExtractionTest, PageTextsGoAsTypedButTheLastNeverBeforeTheFirst)
{
    result(shown, kFivePages);
    const struct {
        QString first;
        QString last;
        QString argumentEnd;
    } cases[] = {
        { QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("#5-5") },
        { QStringLiteral("05"), QStringLiteral("5"), QStringLiteral("#05-5") },
    };
    for (const auto& c : cases) {
        extraction.firstPage = c.first;
        extraction.lastPage = c.last;
        extraction.run();
        EXPECT_TRUE(argumentsOf(concatPdf()).last().endsWith(c.argumentEnd)) << c.argumentEnd.toStdString();
        EXPECT_EQ(extraction.lastPage, c.argumentEnd.mid(c.argumentEnd.indexOf(u'-') + 1));
    }
}

// The tool opens a source that a password protects with the master
// password, given on its standard input (the extract is protected as the
// source is), and the source stays as it was.
TEST_F(PageExtractionTest, ALockedSourceIsOpenedWithTheMasterPassword)
{
    writeProtectedPdf(output(shown));
    const QByteArray source = readFile(output(shown));
    extraction.firstPage = QStringLiteral("2");
    extraction.lastPage = QStringLiteral("3");

    extraction.run();

    EXPECT_EQ(extraction.status(), QStringLiteral("OK"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2.PDF"))), source);
    EXPECT_EQ(readFile(output(shown)), source);
    const QStringList arguments = argumentsOf(concatPdf());
    EXPECT_EQ(arguments.mid(0, 3),
        (QStringList { QStringLiteral("/password"), QStringLiteral("-"), QStringLiteral("/outfile") }));
    EXPECT_EQ(arguments.last(), output(shown) + QStringLiteral("#2-3"));
    EXPECT_EQ(standardInputOf(concatPdf()), "ownerkey\n");
    EXPECT_EQ(documents(), (QStringList { QStringLiteral("report-2.PDF"), shown }));
}

// A failed cut is told in Japanese, the tools' own words behind the details
// and in the error log; there is no extract to keep.
TEST_F(PageExtractionTest, AFailedCutIsToldAndLeavesNoExtractToKeep)
{
    secured(QStringLiteral("opensesame"), QStringLiteral("wrongkey"));
    writeProtectedPdf(output(shown));
    const QByteArray source = readFile(output(shown));
    extraction.run();

    EXPECT_EQ(extraction.status(), QStringLiteral("NG"));
    EXPECT_EQ(extraction.extractName(), QString());
    const QString sentence
        = QStringLiteral("パスワードが違います。PDFセキュリティ設定で正しいマスターパスワードを入力してください。");
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("failure"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("NG : ページを切り出せませんでした。\n") + sentence);
    EXPECT_TRUE(ui.shown[0].details.contains(QStringLiteral("wrong password"))) << ui.shown[0].details.toStdString();
    EXPECT_TRUE(errorLog().contains(sentence)) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains(QStringLiteral("wrongkey"))) << errorLog().toStdString();
    ui.shown.clear();
    EXPECT_FALSE(extraction.save());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(readFile(output(shown)), source);
    EXPECT_EQ(documents(), QStringList { shown });
}

// Each run first removes the window's earlier extract: a run that answers NG
// leaves none behind, and "閉" has nothing to offer.
TEST_F(PageExtractionTest, ARunThatFailsLeavesNoEarlierExtractBehind)
{
    result(shown, "%PDF-1.4\np1\np2\np3\n");
    extraction.firstPage = QStringLiteral("2");
    extraction.lastPage = QStringLiteral("3");
    extraction.run();
    ASSERT_EQ(extraction.extractName(), QStringLiteral("report-2.PDF"));

    extraction.firstPage = QStringLiteral("30");
    extraction.lastPage = QStringLiteral("40");
    extraction.run();

    EXPECT_EQ(extraction.status(), QStringLiteral("NG"));
    // A source that needs no password is not tried with one.
    EXPECT_FALSE(argumentsOf(concatPdf()).contains(QStringLiteral("/password")));
    EXPECT_EQ(extraction.extractName(), QString());
    EXPECT_EQ(documents(), QStringList { shown });
    ui.shown.clear();
    extraction.close();
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A file of the extract's name that the window did not make is the user's:
// it stays, the extract takes the first free number, and every message
// names the file written.
TEST_F(PageExtractionTest, AFileOfTheExtractsNameThatTheWindowDidNotMakeStays)
{
    result(shown, kFivePages);
    result(QStringLiteral("report-2.PDF"), "mine");
    extraction.firstPage = QStringLiteral("2");
    extraction.lastPage = QStringLiteral("2");
    extraction.run();
    EXPECT_EQ(extraction.extractName(), QStringLiteral("report-2 (2).PDF"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2 (2).PDF"))), "%PDF-1.4\np2\n");

    // The next run replaces the window's own extract, not the user's file.
    extraction.lastPage = QStringLiteral("3");
    extraction.run();
    EXPECT_EQ(extraction.extractName(), QStringLiteral("report-2 (2).PDF"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2 (2).PDF"))), "%PDF-1.4\np2\np3\n");

    ui.shown.clear();
    ui.answers = { Ui::Yes };
    extraction.close();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("削除します = report-2 (2).PDF"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2.PDF"))), "mine");
    EXPECT_EQ(documents(), (QStringList { QStringLiteral("report-2.PDF"), shown }));
}

TEST_F(PageExtractionTest, SaveReplacesTheShownFileOnlyWhenTheUserAgrees)
{
    result(shown, kFivePages);
    extraction.firstPage = QStringLiteral("4");
    extraction.lastPage = QStringLiteral("4");
    extraction.run();

    ui.shown.clear();
    ui.answers = { Ui::No };
    EXPECT_FALSE(extraction.save());
    EXPECT_EQ(readFile(output(shown)), kFivePages);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("上書き保存します"));
    EXPECT_EQ(ui.shown[0].buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not replace the shown file";

    int replaced = 0;
    QObject::connect(&extraction, &PageExtraction::sourceReplaced, [&] { ++replaced; });
    ui.answers = { Ui::Yes };
    EXPECT_TRUE(extraction.save());
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(readFile(output(shown)), "%PDF-1.4\np4\n");
    EXPECT_EQ(extraction.extractName(), QString());
    EXPECT_EQ(documents(), QStringList { shown });
}

TEST_F(PageExtractionTest, CloseOffersToDeleteTheExtract)
{
    result(shown, kFivePages);
    extraction.run();
    ui.shown.clear();

    ui.answers = { Ui::No };
    extraction.close();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("削除します = report-2.PDF"));
    EXPECT_EQ(ui.shown[0].buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not delete the extract";
    EXPECT_EQ(extraction.extractName(), QStringLiteral("report-2.PDF"));

    ui.answers = { Ui::Yes };
    extraction.close();
    EXPECT_EQ(documents(), QStringList { shown });
    EXPECT_EQ(extraction.extractName(), QString());
}

} // namespace
