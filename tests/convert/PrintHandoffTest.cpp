/*
 * Tests the two print routines, Shell_Print_File and Shell_Print_XLS, against a fake printer set
 * held by the TestServices fixture, which has two queues with Office-Laser as the default. Each
 * test scripts printers.counts (the queue sizes the fake gives back, one per query),
 * printers.printResult and the dialogs it expects. It then calls a routine with the printer name
 * passed by reference and a wait flag. Afterwards it checks what was printed, the sequence of
 * defaults set, the number of queue queries and the dialogs shown. A whilePrinting hook records
 * the default at the moment of printing, which shows that the switch comes before the print and
 * the restore after it; Set_Printer is also tested on its own.
 */
#include "convert/PrintHandoff.h"

#include "common/ErrorReport.h"
#include "convert/SpreadsheetPrint.h"
#include "platform/CodePage932.h"
#include "support/TestServices.h"

#include <functional>

namespace {

// kOutput is the printer the tests ask for and kOffice is the fixture's default, so printing to
// kOutput needs a switch there and back.
const QString kOutput = QStringLiteral("R3817-PDF");
const QString kOffice = QStringLiteral("Office-Laser");

using PrintRoutine
    = std::function<int(const Services& services, const QString& document, QString& printer, int waitFlag)>;

// The two print routines share the printer switch and the waits.
struct Routine {
    const char* name;
    PrintRoutine print;
};

// The loops below run both routines through the same expectations, and each failure message
// carries the routine's name.
const Routine kRoutines[] = {
    { "Shell_Print_File", Shell_Print_File },
    { "Shell_Print_XLS", Shell_Print_XLS },
};

class PrintHandoff : public TestServices {
protected:
    PrintHandoff()
    {
        // Only these two names are known to the fake, so any other name, such as "gone" or
        // "r3817", counts as unknown.
        printers.queues = { { kOffice, QStringLiteral("Generic Laser"), QStringLiteral("ipp://office/queue") },
            { kOutput, QStringLiteral("R3817"), QStringLiteral("r3817:/usr/bin/R3817") } };
        printers.defaultName = kOffice;
        // The returned full path is what appears in printed entries and in dialog and log texts.
        document = writeFile(QStringLiteral("docs/plan.xls"), "x");
        // The default while the document is printed.
        printers.whilePrinting
            = [this](const QString&, const QString&) { defaultWhilePrinting = printers.defaultName; };
    }

    // The log is decoded from code page 932, so its Japanese messages compare as QStrings.
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }

    QString document;
    QString defaultWhilePrinting;
};

TEST_F(PrintHandoff, AlreadyTheDefaultNoSwitch)
{
    for (const Routine& routine : kRoutines) {
        printers.printed.clear();
        // With waitFlag 1 the queue reads empty, then holds the job, then is empty again, so the
        // wait ends once the job drains.
        printers.counts = { 0, 1, 0 };
        QString printer = kOffice;
        EXPECT_EQ(routine.print(services, document, printer, 1), 0) << routine.name;
        // Each printed entry is the printer name, ": ", then the document path.
        EXPECT_EQ(printers.printed, QStringList({ kOffice + QStringLiteral(": ") + document })) << routine.name;
        EXPECT_TRUE(printers.defaultsSet.isEmpty()) << routine.name;
    }
}

TEST_F(PrintHandoff, SwitchesForThePrintAndBack)
{
    for (const Routine& routine : kRoutines) {
        // The routine restores defaultName itself, so the second pass again starts from kOffice;
        // only the recorded lists need clearing.
        printers.defaultsSet.clear();
        // Empty before, the job appears on the second count and drains on the fourth.
        printers.counts = { 0, 0, 1, 1, 0 };
        printers.asked.clear();
        QString printer = kOutput;
        EXPECT_EQ(routine.print(services, document, printer, 1), 0) << routine.name;
        EXPECT_EQ(defaultWhilePrinting, kOutput) << routine.name;
        EXPECT_EQ(printers.defaultsSet, QStringList({ kOutput, kOffice })) << routine.name;
        EXPECT_EQ(printers.defaultName, kOffice) << routine.name;
        // There are five queries, one per scripted count: the routine keeps asking until the job
        // has appeared and then gone.
        EXPECT_EQ(printers.asked.size(), 5) << routine.name;
        EXPECT_TRUE(ui.shown.isEmpty()) << routine.name;
    }
}

TEST_F(PrintHandoff, EmptyPrinterNameTakesTheDefault)
{
    for (const Routine& routine : kRoutines) {
        printers.counts = { 1 };
        // A null name is filled with the current default, and the job prints there without any
        // switch.
        QString printer;
        EXPECT_EQ(routine.print(services, document, printer, 0), 0) << routine.name;
        EXPECT_EQ(printer, kOffice) << routine.name;
        EXPECT_TRUE(printers.defaultsSet.isEmpty()) << routine.name;
    }
    // printed is never cleared in this test, so two entries mean one print per routine.
    EXPECT_EQ(printers.printed.size(), 2);
}

TEST_F(PrintHandoff, NoPrintCommandIsToldAndLoggedAndTheDefaultComesBack)
{
    printers.printResult = Printers::NoPrintCommand;
    for (const Routine& routine : kRoutines) {
        ui.shown.clear();
        printers.defaultsSet.clear();
        printers.asked.clear();
        QString printer = kOutput;
        // Both routines return 31 here, and both still switch the default back to kOffice.
        EXPECT_EQ(routine.print(services, document, printer, 1), 31) << routine.name;
        ASSERT_EQ(ui.shown.size(), 1) << routine.name;
        EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
        EXPECT_EQ(ui.shown.at(0).text, document + QStringLiteral(" : 関連づけが設定されていません"));
        EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
        EXPECT_EQ(printers.defaultsSet, QStringList({ kOutput, kOffice })) << routine.name;
        // No job is waited for: a wait would poll the empty queue 601 times.
        EXPECT_LE(printers.asked.size(), 2) << routine.name;
    }
    // Each routine logs the message once, which makes two entries after the loop.
    EXPECT_EQ(errorLog().count(document + QStringLiteral(" : 関連づけが設定されていません")), 2)
        << errorLog().toStdString();
}

TEST_F(PrintHandoff, MissingFileOrFolderIsToldNotLogged)
{
    const struct {
        int result;
        QString ending;
    } cases[] = {
        { Printers::FileNotFound, QStringLiteral(" : ファイルが見つかりません") },
        { Printers::PathNotFound, QStringLiteral(" : パスが見つかりません") },
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        printers.printResult = c.result;
        QString printer = kOutput;
        // The routine returns the print result unchanged, and the default is still restored
        // afterwards.
        EXPECT_EQ(Shell_Print_File(services, document, printer, 1), c.result);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).text, document + c.ending);
    }
    EXPECT_EQ(errorLog(), QString());
    EXPECT_EQ(printers.defaultName, kOffice);
}

TEST_F(PrintHandoff, FailedPrintCommandIsNotReported)
{
    printers.printResult = Printers::CommandFailed;
    QString printer = kOutput;
    // For a failed print command, Shell_Print_File returns 0 while Shell_Print_XLS returns the
    // failure code; neither shows a dialog.
    EXPECT_EQ(Shell_Print_File(services, document, printer, 1), 0);
    EXPECT_EQ(Shell_Print_XLS(services, document, printer, 1), int(Printers::CommandFailed));
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(printers.defaultName, kOffice);
}

TEST_F(PrintHandoff, WithoutADefaultBeforeTheChoiceIsWithdrawnAgain)
{
    // With no default beforehand, the restore sets an empty name, which withdraws the printer that
    // was switched to.
    printers.defaultName.clear();
    printers.counts = { 1 };
    QString printer = kOutput;
    EXPECT_EQ(Shell_Print_File(services, document, printer, 0), 0);
    EXPECT_EQ(defaultWhilePrinting, kOutput);
    EXPECT_EQ(printers.defaultsSet, QStringList({ kOutput, QString() }));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(PrintHandoff, SetPrinterOfAnUnknownName)
{
    // A name not among the queues returns -1, shows one message with buttons value 4 and sets no
    // default; the full-width space is part of the expected text.
    EXPECT_EQ(Set_Printer(services, QStringLiteral("r3817")), -1);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("message"));
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("Set_Printer :r3817 = PrinterName　が存在しません。Err !"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown.at(0).buttons, 4);
    EXPECT_TRUE(printers.defaultsSet.isEmpty());

    EXPECT_EQ(Set_Printer(services, kOutput), 0);
    EXPECT_EQ(printers.defaultName, kOutput);
}

TEST_F(PrintHandoff, UnknownPrinterPrintsOnTheDefault)
{
    printers.counts = { 1 };
    // Set_Printer reports the unknown name, and the job is then printed with an empty printer
    // name, that is, on the unchanged default.
    QString printer = QStringLiteral("gone");
    EXPECT_EQ(Shell_Print_File(services, document, printer, 0), 0);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("Set_Printer :gone = PrinterName　が存在しません。Err !"));
    EXPECT_EQ(printers.printed, QStringList({ QStringLiteral(": ") + document }));
    EXPECT_EQ(printers.defaultName, kOffice);
}

} // namespace
