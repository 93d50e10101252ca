#include "mainwin/PageExtraction.h"

#include "support/PdfSecFixture.h"

#include <QDir>

namespace {

// Cuts "pages" out of a stand-in PDF whose lines are its pages; refuses a
// source whose first line says it is locked.
const QByteArray kCutsPages = "range=${3##*#}; first=${range%-*}; last=${range#*-}\n"
                              "if head -n1 \"$in\" | grep -q locked; then echo \"locked: $in\" >&2; exit 1; fi\n"
                              "{ echo '%PDF-1.4'; sed -n \"$((first + 1)),$((last + 1))p\" \"$in\"; } > \"$out\"\n";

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

TEST_F(PageExtractionTest, ALockedSourceIsCutFromAPlainCopyAndKeepsItsProtection)
{
    result(shown, "%PDF-1.4 locked\np1\np2\np3\n");
    standInDecrypt("sed 's/locked/plain/' \"$in\" > \"$out\"\n");
    extraction.firstPage = QStringLiteral("2");
    extraction.lastPage = QStringLiteral("3");

    extraction.run();

    EXPECT_EQ(extraction.status(), QStringLiteral("OK"));
    EXPECT_EQ(readFile(output(QStringLiteral("report-2.PDF"))), "%PDF-1.4\np2\np3\n");
    EXPECT_EQ(readFile(output(shown)), "%PDF-1.4 locked\np1\np2\np3\n");
    const QStringList decryptArguments = argumentsOf(decryptPdf());
    EXPECT_EQ(decryptArguments[2], output(shown));
    EXPECT_FALSE(decryptArguments[3].startsWith(context.settings.Output_Folder));
    EXPECT_FALSE(QFile::exists(decryptArguments[3])) << "the plain copy is left behind";
    EXPECT_EQ(standardInputOf(decryptPdf()), "ownerkey\n");
    EXPECT_EQ(documents(), (QStringList { QStringLiteral("report-2.PDF"), shown }));
}

// A failed cut is told in Japanese, the tools' own words behind the details
// and in the error log; there is no extract to keep.
TEST_F(PageExtractionTest, AFailedCutIsToldAndLeavesNoExtractToKeep)
{
    const struct {
        const char* decrypt; // what the decryption tool does
        QString sentence;
        QString toolWords;
    } cases[] = {
        { "echo \"DecryptPDF: wrong password for $in\" >&2; exit 1\n",
            QStringLiteral("パスワードが違います。PDFセキュリティ設定で正しいマスターパスワードを入力してください。"),
            QStringLiteral("DecryptPDF: wrong password for ") },
        { "echo \"DecryptPDF: $in is damaged or not a PDF: unable to find trailer dictionary\" >&2; exit 1\n",
            QStringLiteral("PDFファイルが壊れています。元の文書からもう一度変換してください。"),
            QStringLiteral("unable to find trailer dictionary") },
        { "exit 1\n", QStringLiteral("PDFツールの処理に失敗しました。詳細を確かめてください。"),
            QStringLiteral("終了コード 1") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decrypt);
        result(shown, "%PDF locked\np1\n");
        standInDecrypt(c.decrypt);
        ui.shown.clear();
        extraction.run();

        EXPECT_EQ(extraction.status(), QStringLiteral("NG"));
        EXPECT_EQ(extraction.extractName(), QString());
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].kind, QStringLiteral("failure"));
        EXPECT_EQ(ui.shown[0].text, QStringLiteral("ページを切り出せませんでした。\n") + c.sentence);
        EXPECT_TRUE(ui.shown[0].details.contains(c.toolWords)) << ui.shown[0].details.toStdString();
        EXPECT_TRUE(errorLog().contains(c.sentence)) << errorLog().toStdString();
        EXPECT_TRUE(errorLog().contains(c.toolWords)) << errorLog().toStdString();
        ui.shown.clear();
        EXPECT_FALSE(extraction.save());
        EXPECT_TRUE(ui.shown.isEmpty());
        EXPECT_EQ(readFile(output(shown)), "%PDF locked\np1\n");
    }
}

TEST_F(PageExtractionTest, SaveReplacesTheShownFileOnlyWhenTheUserAgrees)
{
    result(shown, kFivePages);
    extraction.firstPage = QStringLiteral("4");
    extraction.lastPage = QStringLiteral("4");
    extraction.run();

    ui.answers = { Ui::No };
    EXPECT_FALSE(extraction.save());
    EXPECT_EQ(readFile(output(shown)), kFivePages);

    ui.answers = { Ui::Yes };
    EXPECT_TRUE(extraction.save());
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
    EXPECT_EQ(extraction.extractName(), QStringLiteral("report-2.PDF"));

    ui.answers = { Ui::Yes };
    extraction.close();
    EXPECT_EQ(documents(), QStringList { shown });
    EXPECT_EQ(extraction.extractName(), QString());
}

} // namespace
