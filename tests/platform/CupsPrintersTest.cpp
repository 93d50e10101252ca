// The printing system against the machine's own CUPS scheduler: a queue of
// this test's own, disabled so that its jobs stay pending, is added for each
// test and deleted afterwards.

#include "platform/CupsPrinters.h"
#include "platform/DocumentPrinter.h"
#include "platform/QtProcesses.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <unistd.h>

namespace {

// The device URI given to lpadmin -v, which the listed queue's port must match.
const QString kPort = QStringLiteral("ipp://localhost:1/none");

// A one-pixel PNG.
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4"
                                            "890000000a49444154789c6300010000050001"
                                            "0d0a2db40000000049454e44ae426082");

// A one-page PDF with a 200 by 200 media box, enough for a print job.
const QByteArray kPdf = "%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                        "trailer<</Root 1 0 R>>\n%%EOF\n";

struct Ran {
    bool succeeded = false;
    QString output;
};

// Runs a command to its end with LC_ALL=C and standard error merged into the output; success means
// a normal exit with code 0 within five minutes.
Ran run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(5 * 60 * 1000);
    return { finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
        QString::fromLocal8Bit(process.readAll()) };
}

bool schedulerRunning()
{
    // lpstat -r reports whether the scheduler runs; the match relies on the English message that
    // LC_ALL=C gives.
    const Ran status = run(QStringLiteral("lpstat"), { QStringLiteral("-r") });
    return status.succeeded && status.output.contains(QStringLiteral("scheduler is running"));
}

QStringList activeJobTitles(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    // Asks CUPS for the queue's active jobs of every user; the titles are copied before
    // cupsFreeJobs releases the array, then sorted so a comparison ignores the order of
    // submission.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    titles.sort();
    return titles;
}

TEST(CupsPrinters, AnUnreachableSchedulerListsNothingAndSaysWhy)
{
    QtProcesses processes;
    CupsPrinters cups { processes };
    QList<Printers::Printer> listed;
    QString failure;
    // The CUPS library keeps the server of each thread once read: a fresh
    // thread reads the address of no scheduler.
    {
        ScopedEnv env;
        env.set("CUPS_SERVER", "127.0.0.1:9");
        // The listing runs on a new thread, joined inside the block, so it reads CUPS_SERVER while
        // env holds the unreachable address.
        std::thread([&] {
            listed = cups.printers();
            failure = cups.printersFailure();
        }).join();
    }
    // An unreachable scheduler must give an empty list and a non-empty reason.
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(failure.isEmpty());
}

// Skips unless running as root with a running scheduler, then gives each test a queue of its own
// and puts back the user's default afterwards.
class LiveCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "adding a queue needs root";
        if (!schedulerRunning())
            GTEST_SKIP() << "the CUPS scheduler is not running";
        // The process id and test name keep apart the queues of parallel runs and of each test.
        const QString candidate = QStringLiteral("r3817-test-%1-%2")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const Ran added = run(QStringLiteral("lpadmin"),
            { QStringLiteral("-p"), candidate, QStringLiteral("-E"), QStringLiteral("-v"), kPort, QStringLiteral("-m"),
                QStringLiteral("raw") });
        ASSERT_TRUE(added.succeeded) << added.output.toStdString();
        // queue is set only once lpadmin has succeeded, so TearDown deletes only a queue that was
        // added.
        queue = candidate;
        ASSERT_TRUE(run(QStringLiteral("cupsdisable"), { queue }).succeeded);
        // The default is read before any test changes it, so TearDown can put it back.
        previousDefault = cups.defaultPrinter();
    }

    void TearDown() override
    {
        if (queue.isEmpty())
            return;
        // The default is reset only if a test left it changed.
        if (cups.defaultPrinter() != previousDefault)
            cups.setDefaultPrinter(previousDefault);
        // Deleting the queue cancels its jobs.
        run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
    }

    // Writes into the fixture's temporary folder, failing the test without stopping it when the
    // write falls short.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = work.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    QtProcesses processes;
    CupsPrinters cups { processes };
    QString queue;
    QString previousDefault;
    QTemporaryDir work;
};

TEST_F(LiveCups, ListsTheQueueWithItsDriverAndPort)
{
    // The queue added in SetUp must appear with the URI it was given and the raw model's driver
    // name, and a good listing leaves no failure reason.
    const QList<Printers::Printer> printers = cups.printers();
    const auto found
        = std::find_if(printers.begin(), printers.end(), [&](const Printers::Printer& p) { return p.name == queue; });
    ASSERT_NE(found, printers.end());
    EXPECT_EQ(found->port, kPort);
    EXPECT_EQ(found->driver, QStringLiteral("Local Raw Printer"));
    EXPECT_EQ(cups.printersFailure(), QString());
}

TEST_F(LiveCups, SetsTheUsersDefaultAndBack)
{
    // A missing queue is refused and leaves the default unchanged; after that the saved default is
    // put back.
    ASSERT_TRUE(cups.setDefaultPrinter(queue));
    EXPECT_EQ(cups.defaultPrinter(), queue);
    EXPECT_FALSE(cups.setDefaultPrinter(queue + QStringLiteral("-missing")));
    EXPECT_EQ(cups.defaultPrinter(), queue);

    EXPECT_TRUE(cups.setDefaultPrinter(previousDefault));
    EXPECT_EQ(cups.defaultPrinter(), previousDefault);
}

TEST_F(LiveCups, PrintsByTypeAndCountsTheActiveJobs)
{
    // An OpenDocument text, made by LibreOffice from a text file.
    const QString text = writeFile(QStringLiteral("letter.txt"), "Dear reader,\nthis is a letter.\n");
    // LibreOffice gets a profile folder of its own inside work and writes letter.odt under
    // work/odt; the assertion prints its output if no file appears.
    const Ran made = run(QStringLiteral("soffice"),
        { QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"),
            QStringLiteral("--outdir"), work.filePath(QStringLiteral("odt")), text });
    const QString odt = work.filePath(QStringLiteral("odt/letter.odt"));
    ASSERT_TRUE(QFile::exists(odt)) << made.output.toStdString();

    // The new queue starts with no jobs; four documents of four types, one with a Japanese name,
    // are then printed through CupsPrinters.
    EXPECT_EQ(cups.activeJobs(queue), 0);
    const QStringList documents = { writeFile(QStringLiteral("plan.pdf"), kPdf),
        writeFile(QStringLiteral("メモ.txt"), "a note\n"), writeFile(QStringLiteral("dot.png"), kPng), odt };
    for (const QString& document : documents)
        EXPECT_EQ(cups.printDocument(document, queue), int(Printers::Printed)) << document.toStdString();

    EXPECT_EQ(cups.activeJobs(queue), 4);
    // Each job is titled with the document's file name, the rendered one too.
    EXPECT_EQ(activeJobTitles(queue), QStringList({ "dot.png", "letter.odt", "plan.pdf", "メモ.txt" }));
}

// Only the jobs of the user this process runs as, whichever queue is the default.
TEST_F(LiveCups, OwnActiveJobsAreTheCallingUsersOnly)
{
    const QString pdf = writeFile(QStringLiteral("plan.pdf"), kPdf);
    // Submits plan.pdf with lp, optionally as another user, and reads the job id from lp's reply:
    // in "r3817-test-5-X-12 (1 file(s))" the text after the last '-' is "12 (1 file(s))", whose
    // first word gives 12.
    const auto submit = [&](const QStringList& user) {
        const Ran lp = run(QStringLiteral("lp"), user + QStringList { QStringLiteral("-d"), queue, pdf });
        EXPECT_TRUE(lp.succeeded) << lp.output.toStdString();
        return lp.output.section(u'-', -1).section(u' ', 0, 0).toInt();
    };
    const int first = submit({});
    const int others = submit({ QStringLiteral("-U"), QStringLiteral("daemon") });
    const int second = submit({});
    // Ids rise with each submission, so the three jobs are told apart and the daemon's job lies
    // between the caller's two.
    ASSERT_TRUE(first > 0 && others > first && second > others);

    // activeJobs counts the jobs of every user, ownActiveJobs only the caller's, in ascending id
    // order; an unknown or empty queue name gives none.
    EXPECT_EQ(cups.activeJobs(queue), 3);
    EXPECT_EQ(cups.ownActiveJobs(queue), QList<int>({ first, second }));
    EXPECT_EQ(cups.ownActiveJobs(queue + QStringLiteral("-missing")), QList<int>());
    EXPECT_EQ(cups.ownActiveJobs(QString()), QList<int>());
}

TEST_F(LiveCups, DocumentsThatAreNotPrinted)
{
    // Each failure maps to its own result: an unknown queue, a type with no print command, a
    // missing file, a missing folder; none may leave a job behind.
    const QString pdf = writeFile(QStringLiteral("plan.pdf"), kPdf);
    EXPECT_EQ(cups.printDocument(pdf, queue + QStringLiteral("-missing")), int(Printers::CommandFailed));
    EXPECT_EQ(cups.printDocument(writeFile(QStringLiteral("files.zip"), "PK"), queue), int(Printers::NoPrintCommand));
    EXPECT_EQ(cups.printDocument(work.filePath(QStringLiteral("gone.pdf")), queue), int(Printers::FileNotFound));
    EXPECT_EQ(cups.printDocument(work.filePath(QStringLiteral("gone/plan.pdf")), queue), int(Printers::PathNotFound));
    EXPECT_EQ(cups.activeJobs(queue), 0);
}

TEST(DocumentPrinterRoute, ByTheDocumentsType)
{
    using Route = DocumentPrinter::Route;
    // Every file exists with the same one-byte content, so the routes can differ only by the
    // file's name.
    QTemporaryDir work;
    const struct {
        const char* name;
        Route route;
    } cases[] = {
        { "a.pdf", Route::AsItIs },
        { "a.ps", Route::AsItIs },
        { "a.eps", Route::AsItIs },
        { "a.png", Route::AsItIs },
        { "a.jpg", Route::AsItIs },
        { "a.txt", Route::AsItIs },
        { "a.csv", Route::AsItIs },
        { "a.rtf", Route::ThroughOffice },
        { "a.doc", Route::ThroughOffice },
        { "a.docx", Route::ThroughOffice },
        { "a.xls", Route::ThroughOffice },
        { "a.xlsx", Route::ThroughOffice },
        { "a.ppt", Route::ThroughOffice },
        { "a.odt", Route::ThroughOffice },
        { "a.ods", Route::ThroughOffice },
        { "a.zip", Route::None },
        { "a.exe", Route::None },
    };
    for (const auto& c : cases) {
        const QString path = work.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        EXPECT_EQ(DocumentPrinter::routeFor(path), c.route) << c.name;
    }
}

} // namespace
