/*
 * Tests how a document is routed: inputKind classifies it by extension, and documentRoad refuses
 * it, converts it, or sends it to a printer. The fixture's convert follows those three roads the
 * way a caller would. On the print road it records the kind and printer and returns 31, so the
 * answers tell the roads apart. A refusal shows one message.
 */
#include "convert/DocumentRoad.h"

#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>

#include <optional>

namespace {

TEST(InputKind, ByTheExtensionInAnyLetterCase)
{
    const struct {
        const char* path;
        InputKind kind;
    } cases[] = {
        { "/docs/letter.ps", InputKind::PostScript },
        { "/docs/LETTER.Ps", InputKind::PostScript },
        { "setup.EXE", InputKind::Executable },
        { "/docs/plan.xls", InputKind::Workbook },
        { "/docs/plan.xlsx", InputKind::Document },
        { "/docs/scan.pdf", InputKind::Document },
        { "/docs/ps", InputKind::Document },
        { "/docs.ps/readme", InputKind::Document },
    };
    // Letter case is ignored and only the final extension counts: .xlsx is a Document, and neither
    // a dot in a folder name nor a bare "ps" name gives PostScript.
    for (const auto& c : cases)
        EXPECT_EQ(inputKind(QString::fromUtf8(c.path)), c.kind) << c.path;
}

class DocumentConvert : public TestServices {
protected:
    DocumentConvert()
    {
        // KRV_ROOT points at the test folder for the fixture's life, and the output folder is
        // created with a trailing slash.
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        settings.Output_Folder = path(QStringLiteral("out/"));
        QDir().mkpath(settings.Output_Folder);
    }

    int convert(const QString& document, QString target)
    {
        const DocumentRoad road = documentRoad(services, document, settings);
        // A refusal converts nothing and answers kNothingConverted.
        if (road.road == DocumentRoad::Refused)
            return kNothingConverted;
        if (road.road == DocumentRoad::Convert)
            return documentConvert(services, document, target, PendingOutput::Commit::Replace, settings);
        printedAs = road.kind;
        printedOn = road.printer;
        return 31;
    }

    QStringList outputFiles() const { return QDir(settings.Output_Folder).entryList(QDir::Files); }

    ScopedEnv env;
    ConversionSettings settings;
    std::optional<InputKind> printedAs;
    QString printedOn;
};

TEST_F(DocumentConvert, PostScriptIsConvertedIntoTheTarget)
{
    const QString target = settings.Output_Folder + QStringLiteral("letter.PDF");
    // The PostScript sample becomes a one-page PDF at the target, with no message shown.
    EXPECT_EQ(convert(writeFile(QStringLiteral("docs/letter.ps"), sampleBytes("letter.ps")), target), 0);
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_FALSE(printedAs.has_value());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(DocumentConvert, OtherDocumentsArePrintedOrRefused)
{
    struct Case {
        QString document;
        QString printer;
        std::optional<InputKind> printedAs; // none when refused
        QString refusal;
    };
    // An executable is refused even with a printer set, while a .doc or .txt file is refused
    // without a printer and printed with one, keeping its kind.
    const Case cases[] = {
        { QStringLiteral("setup.exe"), QStringLiteral("R3817"), std::nullopt, QStringLiteral("EXEは変換できません") },
        { QStringLiteral("a.doc"), QString(), std::nullopt, QStringLiteral("プリンタを指定してください") },
        { QStringLiteral("memo.txt"), QString(), std::nullopt, QStringLiteral("プリンタを指定してください") },
        { QStringLiteral("a.doc"), QStringLiteral("R3817"), InputKind::Document, QString() },
        { QStringLiteral("plan.XLS"), QStringLiteral("R3817"), InputKind::Workbook, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.document + u' ' + c.printer).toStdString());
        ui.shown.clear();
        printedAs.reset();
        settings.Printer = c.printer;
        const int answer
            = convert(writeFile(QStringLiteral("docs/") + c.document, "x"), settings.Output_Folder + "a.PDF");
        EXPECT_EQ(printedAs, c.printedAs);
        // The print road shows nothing, and its answer is passed straight back.
        if (c.printedAs) {
            EXPECT_EQ(printedOn, c.printer);
            EXPECT_EQ(answer, 31) << "the print's own answer";
            EXPECT_TRUE(ui.shown.isEmpty());
            continue;
        }
        EXPECT_EQ(answer, kNothingConverted);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).text, c.refusal);
        EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
        EXPECT_EQ(ui.shown.at(0).buttons, 4);
    }
    // No road taken here writes anything into the output folder.
    EXPECT_EQ(outputFiles(), QStringList());
}

// A document given with no output printer set goes to the output printer
// the installation added, and the user is told which; where there is none,
// or the printing system cannot be asked, it is refused as before.
TEST_F(DocumentConvert, WithoutAPrinterSetTheInstalledOutputPrinterIsUsedAndNamed)
{
    using Queue = Printers::Printer;
    // Queues like installed and another count as the installation's output printers; office does
    // not, so a list holding only office is refused.
    const Queue office { QStringLiteral("office"), QStringLiteral("HP LaserJet"),
        QStringLiteral("ipp://hp.local/ipp") };
    const Queue installed { QStringLiteral("R3817"), QStringLiteral("R3817"), QStringLiteral("r3817:/usr/bin/R3817") };
    const Queue another { QStringLiteral("R3817-2"), QStringLiteral("R3817"), QStringLiteral("r3817:/opt/R3817") };
    struct Case {
        const char* name;
        QList<Queue> queues;
        QString failure;
        QString set;
        QString printedOn; // "" when refused
    };
    // With two output queues, the one first by name is used, installed before another, whatever
    // the list order; a failure from the printing system refuses the document even when an output
    // queue is listed.
    const Case cases[] = {
        { "one output printer", { office, installed }, {}, {}, QStringLiteral("R3817") },
        { "two: the first by name", { another, office, installed }, {}, {}, QStringLiteral("R3817") },
        { "none of ours", { office }, {}, {}, {} },
        { "no scheduler", { installed }, QStringLiteral("Scheduler is not running"), {}, {} },
        { "a printer set stays", { installed, office }, {}, QStringLiteral("office"), QStringLiteral("office") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.shown.clear();
        printedAs.reset();
        printedOn.clear();
        printers.queues = c.queues;
        printers.failure = c.failure;
        settings.Printer = c.set;

        const int answer = convert(writeFile(QStringLiteral("docs/memo.txt"), "x"), settings.Output_Folder + "a.PDF");

        EXPECT_EQ(printedOn, c.printedOn);
        // Exactly one message appears when no printer is set, either the notice naming the chosen
        // queue or the refusal, and none appears when a printer is set.
        ASSERT_EQ(ui.shown.size(), c.set.isEmpty() ? 1 : 0);
        if (c.printedOn.isEmpty()) {
            EXPECT_EQ(answer, kNothingConverted);
            EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("プリンタを指定してください"));
            continue;
        }
        EXPECT_EQ(answer, 31);
        if (c.set.isEmpty()) {
            EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
            EXPECT_EQ(ui.shown.at(0).text,
                QStringLiteral("出力プリンタが設定されていないため「R3817」を使います（設定画面で変更できます）"));
        }
    }
}

} // namespace
