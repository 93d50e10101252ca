// Which programs print a document of each type, with the process runner
// scripted: nothing reaches a printer.

#include "platform/DocumentPrinter.h"
#include "platform/Printers.h"
#include "platform/testing/ScriptedProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Skips unless lp and soffice are both found, since the expected commands hold their full paths.
class DocumentPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (lp.isEmpty() || office.isEmpty())
            GTEST_SKIP() << "lp or soffice is not installed";
    }

    // Writes a one-byte file so that the document exists when print is called.
    QString document(const QString& name) const
    {
        const QString path = work.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        return path;
    }

    // Leaves LibreOffice's PDF where the office run was told to write.
    void officeWritesPdf(const QByteArray& bytes)
    {
        // ScriptedProcesses calls this while a scripted program runs; only a command holding
        // --outdir gets a.pdf written into the folder that follows it, so lp runs are left alone.
        processes.whileRunning = [bytes](const ScriptedProcesses::Call& call) {
            const qsizetype outdir = call.command.indexOf(QStringLiteral("--outdir"));
            if (outdir < 0)
                return;
            const QString folder = call.command.at(outdir + 1);
            QDir().mkpath(folder);
            QFile pdf(folder + QStringLiteral("/a.pdf"));
            if (pdf.open(QIODevice::WriteOnly))
                pdf.write(bytes);
        };
    }

    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QTemporaryDir work;
    ScriptedProcesses processes;
};

TEST_F(DocumentPrinterTest, PrintableTypesGoToLpAsTheyAre)
{
    const QString pdf = document(QStringLiteral("見積 1.pdf"));
    EXPECT_EQ(DocumentPrinter::print(processes, pdf, QStringLiteral("office")), int(Printers::Printed));
    // With an empty printer name the -d option is left out; the -t title is the file name alone,
    // with its space and Japanese characters kept.
    EXPECT_EQ(DocumentPrinter::print(processes, pdf, QString()), int(Printers::Printed));
    EXPECT_EQ(processes.commands(),
        (QList<QStringList> { { lp, QStringLiteral("-d"), QStringLiteral("office"), QStringLiteral("-t"),
                                  QStringLiteral("見積 1.pdf"), pdf },
            { lp, QStringLiteral("-t"), QStringLiteral("見積 1.pdf"), pdf } }));
    // Each lp run is started attached, with a 60-second limit.
    for (const ScriptedProcesses::Call& call : processes.calls) {
        EXPECT_FALSE(call.detached);
        EXPECT_EQ(call.conditions.timeLimitSeconds, 60);
    }
}

TEST_F(DocumentPrinterTest, OfficeDocumentsAreRenderedPrivatelyThenPrintedUnderTheirName)
{
    const QString odt = document(QStringLiteral("letter.odt"));
    officeWritesPdf("%PDF-1.4\n");
    EXPECT_EQ(DocumentPrinter::print(processes, odt, QStringLiteral("office")), int(Printers::Printed));
    ASSERT_EQ(processes.calls.size(), 2);

    const QStringList render = processes.calls[0].command;
    // Nine parts: soffice, a private user profile given as a file URL, the fixed conversion
    // options, the output folder at index 7 and the document at index 8.
    ASSERT_EQ(render.size(), 9);
    EXPECT_EQ(render[0], office);
    EXPECT_TRUE(render[1].startsWith(QStringLiteral("-env:UserInstallation=file:///")));
    EXPECT_EQ(render.mid(2, 5),
        (QStringList { QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
            QStringLiteral("pdf"), QStringLiteral("--outdir") }));
    EXPECT_EQ(render[8], odt);
    // Rendering is allowed five minutes, against lp's 60 seconds.
    EXPECT_EQ(processes.calls[0].conditions.timeLimitSeconds, 5 * 60);

    // lp prints a.pdf from the render's output folder, titled letter.odt.
    const QString rendered = render[7] + QStringLiteral("/a.pdf");
    EXPECT_EQ(processes.calls[1].command,
        (QStringList { lp, QStringLiteral("-d"), QStringLiteral("office"), QStringLiteral("-t"),
            QStringLiteral("letter.odt"), rendered }));
    EXPECT_FALSE(QFileInfo::exists(render[7])) << "the private folder goes afterwards";
}

TEST_F(DocumentPrinterTest, FailuresAnswerTheShellsNumbers)
{
    const QString pdf = document(QStringLiteral("plan.pdf"));
    const QString odt = document(QStringLiteral("letter.odt"));
    // answers are the scripted outcomes, and runs counts the programs that print must start.
    struct Case {
        const char* name;
        QString path;
        QList<ProgramRun> answers;
        QByteArray officePdf; // what LibreOffice leaves; empty: nothing
        int result;
        qsizetype runs;
    };
    // A failing or silent LibreOffice run stops before lp, so those cases start one program; a
    // zip, a missing file or a missing folder starts none.
    const Case cases[] = {
        { "lp fails", pdf, { ScriptedProcesses::ended(1) }, {}, Printers::CommandFailed, 1 },
        { "lp stopped for time", pdf, { [] {
             ProgramRun run = ScriptedProcesses::ended(0);
             run.stoppedForTime = true;
             return run;
         }() },
            {}, Printers::CommandFailed, 1 },
        { "lp cannot start", pdf, { ScriptedProcesses::notStarted() }, {}, Printers::NoPrintCommand, 1 },
        { "LibreOffice cannot start", odt, { ScriptedProcesses::notStarted() }, {}, Printers::NoPrintCommand, 1 },
        { "LibreOffice fails", odt, { ScriptedProcesses::ended(1) }, "%PDF", Printers::CommandFailed, 1 },
        { "LibreOffice writes nothing", odt, { ScriptedProcesses::ended(0) }, {}, Printers::CommandFailed, 1 },
        { "LibreOffice writes an empty PDF", odt, { ScriptedProcesses::ended(0) }, "", Printers::CommandFailed, 1 },
        { "no print command for the type", document(QStringLiteral("files.zip")), {}, {}, Printers::NoPrintCommand, 0 },
        { "missing file", work.filePath(QStringLiteral("gone.pdf")), {}, {}, Printers::FileNotFound, 0 },
        { "missing folder", work.filePath(QStringLiteral("gone/plan.pdf")), {}, {}, Printers::PathNotFound, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls, answers and the PDF writer are reset for each case so that nothing carries over.
        processes.calls.clear();
        processes.answers = c.answers;
        processes.whileRunning = nullptr;
        // A default {} is null, so nothing is written; "" is empty but not null, so a zero-byte
        // PDF is left, which still fails.
        if (!c.officePdf.isNull())
            officeWritesPdf(c.officePdf);
        EXPECT_EQ(DocumentPrinter::print(processes, c.path, QString()), c.result);
        EXPECT_EQ(processes.calls.size(), c.runs);
    }
}

} // namespace
