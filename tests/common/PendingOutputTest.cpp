/*
 * Tests PendingOutput, which has a tool write into a temporary file beside the target and only
 * afterwards puts the result in the target's place. The tests expect the temporary to be a hidden
 * .r3817- file in the target's folder, and the target to stay untouched unless a complete output
 * is committed. AsNew commits are expected to take the first free numbered name, and retarget to
 * change that name after writing. reserve is expected to sweep the leftovers of ended processes.
 * sameFile is checked to compare files rather than spellings.
 */
#include "common/PendingOutput.h"

#include "common/ErrorNumbers.h"
#include "common/FileSystem.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class PendingOutputTest : public TestServices {
protected:
    // Every test writes into out/, which exists before the test body runs. out(QString()) names
    // that folder itself.
    PendingOutputTest() { QDir().mkpath(out(QString())); }

    QString out(const QString& name) const { return path(QStringLiteral("out/") + name); }

    // Every file of the output folder, hidden ones included.
    QStringList files() const { return QDir(out(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Writes the output through a pending output and commits it.
    Steps::Failure produce(PendingOutput& output, const QByteArray& bytes)
    {
        // A short write also counts as a failure, reported as Err::DeviceIo with QFile's error
        // text. Only a file that holds every byte is committed.
        return output.produce([&](const QString& temporary) {
            QFile file(temporary);
            const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
            return written ? Steps::Failure {} : Steps::Failure { Err::DeviceIo, file.errorString() };
        });
    }

    // The process id of a child that has already ended.
    static pid_t endedProcess()
    {
        // fork returns 0 in the child, which leaves at once through _exit without running the
        // parent's exit handlers or flushing its buffers. waitpid reaps the child, so its id no
        // longer names a live process.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

} // namespace

TEST_F(PendingOutputTest, ReplacesTheTargetOnlyWithACompleteOutput)
{
    const QString target = writeFile(QStringLiteral("out/result.pdf"), "the user's older file");
    {
        // The output is only reserved and then destroyed without a commit, so the target must keep
        // its old text.
        PendingOutput output(target);
        ASSERT_EQ(output.reserve().number, 0);
        EXPECT_TRUE(QFileInfo(output.path()).fileName().startsWith(QStringLiteral(".r3817-")));
        EXPECT_EQ(QFileInfo(output.path()).absolutePath(), QFileInfo(target).absolutePath());
    }
    EXPECT_EQ(readFile(target), "the user's older file") << "an output not committed";

    // Both cases are expected to return Err::ToolFailed. A writer that reports no failure but
    // writes nothing gets a fixed message ending in the target path. A tool's own failure keeps
    // its description, even though the tool wrote half a result.
    const struct {
        const char* name;
        std::function<Steps::Failure(const QString&)> writer;
        QString description;
    } failures[] = {
        { "nothing written", [](const QString&) { return Steps::Failure {}; },
            QStringLiteral("出力ファイルが作成されませんでした : ") + target },
        { "the tool failed after writing",
            [](const QString& path) {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("half a result");
                return Steps::Failure { Err::ToolFailed, QStringLiteral("the tool's words") };
            },
            QStringLiteral("the tool's words") },
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        {
            PendingOutput output(target);
            const Steps::Failure failure = output.produce(c.writer);
            EXPECT_EQ(failure.number, Err::ToolFailed);
            EXPECT_EQ(failure.description, c.description);
            EXPECT_EQ(output.committedPath(), QString());
        }
        EXPECT_EQ(readFile(target), "the user's older file");
        // Only result.pdf remains, so a failed produce leaves no temporary behind.
        EXPECT_EQ(files(), QStringList { QStringLiteral("result.pdf") });
    }

    PendingOutput whole(target);
    ASSERT_EQ(produce(whole, "new result").number, 0);
    EXPECT_EQ(whole.committedPath(), target);
    EXPECT_EQ(readFile(target), "new result");
    EXPECT_EQ(files(), QStringList { QStringLiteral("result.pdf") });
}

TEST_F(PendingOutputTest, TemporaryNameIsShortWhateverTheTargetsLength)
{
    // 84 Japanese characters and ".PS": 255 bytes of UTF-8, a name that holds no more.
    const QString target = out(QString(84, QChar(u'日')) + QStringLiteral(".PS"));
    PendingOutput output(target);
    ASSERT_EQ(produce(output, "result").number, 0);
    EXPECT_EQ(readFile(target), "result");
}

TEST_F(PendingOutputTest, NewOutputsTakeTheFirstFreeNumberedName)
{
    const QString longest = QString(84, QChar(u'日')) + QStringLiteral(".PS"); // 255 bytes
    const QString fitted = QString(82, QChar(u'日')) + QStringLiteral(" (2).PS"); // 246 + 7 bytes
    struct Case {
        const char* name;
        QStringList existing;
        QString target;
        QString avoid;
        QString expected;
    };
    // Numbering puts " (n)" before the last dot, starting at 2 and taking the first n for which no
    // file exists. avoid counts as taken even though no such file exists. For longest, 84
    // three-byte characters plus .PS make 255 bytes, and adding " (2)" needs 4 more. Dropping one
    // character gives 256, still too long, while dropping two gives 253, which fits.
    const Case cases[] = {
        { "free name", {}, "a.PDF", {}, "a.PDF" },
        { "taken name", { "a.PDF" }, "a.PDF", {}, "a (2).PDF" },
        { "taken numbers", { "a.PDF", "a (2).PDF", "a (3).PDF" }, "a.PDF", {}, "a (4).PDF" },
        { "the last dot splits", { "report.doc.PDF" }, "report.doc.PDF", {}, "report.doc (2).PDF" },
        { "no extension", { "R3817" }, "R3817", {}, "R3817 (2)" },
        { "name to avoid", {}, "rep.PS", "rep.PS", "rep (2).PS" },
        { "longest name", { longest }, longest, {}, fitted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied and made again for each case, so files from the previous case
        // cannot occupy a name.
        QDir(out(QString())).removeRecursively();
        QDir().mkpath(out(QString()));
        for (const QString& name : c.existing)
            writeFile(QStringLiteral("out/") + name, "kept");
        // An empty avoid in the table means nothing to avoid. It is passed as a null string rather
        // than as the folder path.
        const QString avoid = c.avoid.isEmpty() ? QString() : out(c.avoid);
        // The name another process is to write follows the same rule.
        EXPECT_EQ(firstFreeName(out(c.target), avoid), out(c.expected));
        PendingOutput output(out(c.target), PendingOutput::Commit::AsNew, avoid);
        ASSERT_EQ(produce(output, "new").number, 0);
        EXPECT_EQ(output.committedPath(), out(c.expected));
        EXPECT_EQ(readFile(out(c.expected)), "new");
        for (const QString& name : c.existing)
            EXPECT_EQ(readFile(out(name)), "kept") << name.toStdString();
        // Exactly one more file than existed means the committed output is there and no temporary
        // was left over.
        EXPECT_EQ(files().size(), c.existing.size() + 1) << "no temporary remains";
    }
}

// An output named by what was written takes the name given last, with its
// own name to avoid.
TEST_F(PendingOutputTest, RetargetedOutputTakesTheNewName)
{
    writeFile(QStringLiteral("out/named.job.pdf"), "kept");
    // The first target is the bare .job.pdf. The file is then written directly under the reserved
    // temporary name, as a tool would write it.
    PendingOutput output(out(QStringLiteral(".job.pdf")), PendingOutput::Commit::AsNew);
    ASSERT_EQ(output.reserve().number, 0);
    writeFile(QStringLiteral("out/") + QFileInfo(output.path()).fileName(), "new");
    // named.job.pdf exists and named.job (2).pdf is the name to avoid, so the commit lands on (3).
    output.retarget(out(QStringLiteral("named.job.pdf")), out(QStringLiteral("named.job (2).pdf")));
    ASSERT_EQ(output.commit().number, 0);
    EXPECT_EQ(output.committedPath(), out(QStringLiteral("named.job (3).pdf")));
    EXPECT_EQ(readFile(out(QStringLiteral("named.job (3).pdf"))), "new");
    EXPECT_EQ(files(), QStringList({ "named.job (3).pdf", "named.job.pdf" }));
}

TEST_F(PendingOutputTest, SweepRemovesOnlyLeftoversOfEndedProcesses)
{
    // Each endedProcess call forks a new child, so the two leftovers carry different ended ids.
    // The current process id marks a temporary that is still in use and must stay.
    const QString ended = QStringLiteral(".r3817-%1-0badf00d.part").arg(endedProcess());
    const QString endedSaveFile = QStringLiteral(".r3817-%1-0badf00d.part.Ab12Cd").arg(endedProcess());
    const QString running = QStringLiteral(".r3817-%1-12345678.part").arg(::getpid());
    // These names miss the leftover pattern: one has no numeric id, one lacks the leading dot, and
    // one is an ordinary name. All three must stay.
    const QStringList others
        = { QStringLiteral(".r3817-notes.part"), QStringLiteral("r3817-1-2.part"), QStringLiteral("result.pdf") };
    for (const QString& name : QStringList { ended, endedSaveFile, running } + others)
        writeFile(QStringLiteral("out/") + name, "x");

    PendingOutput output(out(QStringLiteral("result.pdf")));
    // reserve runs the sweep. Afterwards both ended leftovers are gone, including the one with an
    // extra suffix.
    ASSERT_EQ(output.reserve().number, 0);

    QStringList expected = QStringList { running, QFileInfo(output.path()).fileName() } + others;
    // files() lists entries by name, so the expected list is sorted before the comparison.
    expected.sort();
    EXPECT_EQ(files(), expected);
}

TEST(SameFile, ComparesFilesNotSpellings)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    QDir().mkpath(folder + QStringLiteral("/real"));
    // linked is a symbolic link to real, alias is a symbolic link to doc.ps, and hard is a second
    // hard link to it. Each pair names one file under two spellings.
    QFile::link(folder + QStringLiteral("/real"), folder + QStringLiteral("/linked"));
    QFile file(folder + QStringLiteral("/real/doc.ps"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile::link(folder + QStringLiteral("/real/doc.ps"), folder + QStringLiteral("/real/alias.ps"));
    ASSERT_EQ(::link(QFile::encodeName(folder + QStringLiteral("/real/doc.ps")).constData(),
                  QFile::encodeName(folder + QStringLiteral("/real/hard.ps")).constData()),
        0);
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        { "/real/doc.ps", "/real/doc.ps", true },
        { "/real/doc.ps", "/linked/doc.ps", true },
        { "/real/doc.ps", "/real/../real/doc.ps", true },
        { "/real/doc.ps", "/real/alias.ps", true },
        { "/real/doc.ps", "/real/hard.ps", true },
        { "/real/new.pdf", "/linked/new.pdf", true },
        { "/real/doc.ps", "/real/doc.PS", false },
        { "/real/doc.ps", "/real/doc.pdf", false },
        { "/real/a.pdf", "/real/b.pdf", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameFile(folder + QString::fromLatin1(c.first), folder + QString::fromLatin1(c.second)), c.same)
            << c.first << " " << c.second;
    }
}
