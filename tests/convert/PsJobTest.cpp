/*
 * Drives Ps_Job_Convert end to end. A PostScript job is read from a QIODevice, stored as a .PS
 * file in the output folder, and converted to a result named after the job's %%Title, the program
 * or the date. The PsJobConvert fixture points KRV_ROOT and Output_Folder into the test directory.
 * It passes target and psPath in and out through a ConversionJob record, so tests clear them
 * before each fresh conversion. GeneratedJob supplies a large job on demand and hashes the bytes
 * it hands out, so the stored files can be compared against it without keeping a copy.
 */
#include "convert/PsJob.h"

#include "convert/JobStore.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Pickers.h"
#include "platform/CodePage932.h"
#include "platform/HeadlessUi.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"
#include "support/TrickleDevice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// --- the job ----------------------------------------------------------------

// A print job of a given size that is made as it is read, so that the test
// holds no more of it than the reader does. Records the largest read asked for.
class GeneratedJob : public QIODevice {
public:
    GeneratedJob(const QByteArray& header, qint64 size)
        : header_(header)
        , size_(size)
    {
        // Unbuffered, so each read by the consumer reaches readData with its own size, and
        // largestRead records the reader's block rather than a Qt buffer's.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Sequential like a pipe, so the reader cannot seek back or learn the size in advance.
    bool isSequential() const override { return true; }

    // This is the SHA-256 of everything handed out so far; after a full read it is the whole job's
    // hash.
    QByteArray digest() const { return hash_.result(); }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRead = std::max(largestRead, maxSize);
        // count drops to 0 once size_ bytes have been produced.
        const qint64 count = std::min(maxSize, size_ - position_);
        for (qint64 i = 0; i < count; ++i, ++position_)
            data[i] = position_ < header_.size() ? header_.at(position_) : (position_ % 64 == 63 ? '\n' : '%');
        // Only the count bytes actually filled are hashed, which matches exactly what the reader
        // receives.
        hash_.addData(QByteArrayView(data, count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray header_;
    qint64 size_;
    qint64 position_ = 0;
    QCryptographicHash hash_ { QCryptographicHash::Sha256 };
};

class PsJobConvert : public TestServices {
protected:
    PsJobConvert()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        // The trailing '/' is needed because out() joins names by plain concatenation.
        settings.Output_Folder = path(QStringLiteral("out")) + u'/';
    }

    QString convert(const QByteArray& job)
    {
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        return convertFrom(input);
    }

    QString convertFrom(QIODevice& input)
    {
        // A preset target lets a test choose where the result goes, and the values read back show
        // where the result and the stored job were written.
        ConversionJob record;
        record.Job_Target = target;
        record.Job_Ps_Path = psPath;
        // The return is the result's file name; it is empty when the conversion fails.
        const QString name = Ps_Job_Convert(services, input, record, settings, keepFlag);
        target = record.Job_Target;
        psPath = record.Job_Ps_Path;
        return name;
    }

    QString out(const QString& name) const { return settings.Output_Folder + name; }

    static QByteArray digest(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

    ScopedEnv env;
    ConversionSettings settings;
    QString target;
    QString psPath;
    int keepFlag = 0;
};

TEST_F(PsJobConvert, StoresALargeJobInBlocks)
{
    settings.Format = QStringLiteral("PS");
    // The job is 8 MiB plus 17 bytes and is made while it is read, so the test never holds it.
    GeneratedJob job("%!PS\n%%Title: (Big Job)\n", 8 * 1024 * 1024 + 17);
    EXPECT_EQ(convertFrom(job), QStringLiteral("Big_Job.PS"));
    // The stored job and the result are two files, each the whole job.
    EXPECT_EQ(target, out(QStringLiteral("Big_Job.PS")));
    // With format PS the result takes the plain name first, so the stored job gets the "(2)" name.
    EXPECT_EQ(psPath, out(QStringLiteral("Big_Job (2).PS")));
    // The job is copied in reads of at most kPsJobCopyBlock, never one read for the whole job.
    EXPECT_LE(job.largestRead, kPsJobCopyBlock);
    EXPECT_EQ(digest(readFile(psPath)), job.digest());
    EXPECT_EQ(digest(readFile(target)), job.digest());
}

TEST_F(PsJobConvert, FormatPsCopiesTheJobToAGivenTarget)
{
    settings.Format = QStringLiteral("PS");
    // A given target keeps its folder and name, while the stored job still goes to the output
    // folder under the title's name.
    target = path(QStringLiteral("elsewhere/copy.ps"));
    const QByteArray job = sampleBytes("letter.ps");
    EXPECT_EQ(convert(job), QStringLiteral("copy.ps"));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter.PS")));
    EXPECT_EQ(readFile(target), job);
    EXPECT_EQ(readFile(psPath), job);
}

TEST_F(PsJobConvert, UntitledJobsAreNamedAfterTheProgramOrTheDate)
{
    settings.Format = QStringLiteral("PS");
    // Without a title, the name is R3817 with the format as the extension.
    EXPECT_EQ(convert("%!PS\nshowpage\n"), QStringLiteral("R3817.PS"));

    settings.File_Date = 1;
    target.clear();
    psPath.clear();
    // With File_Date 1 and no title, the name is the date text and '-' with nothing after it.
    EXPECT_EQ(convert("%!PS\nshowpage\n"), Date_Text(QStringLiteral("yyyy_mm_dd")) + QStringLiteral("-.PS"));

    // The date makes a 210-character title 221 long: the name is cut to 220.
    target.clear();
    psPath.clear();
    const QString name = convert("%!PS\n%%Title: (" + QByteArray(300, 'a') + ")\n");
    EXPECT_EQ(name, Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' + QString(209, u'a') + QStringLiteral(".PS"));
}

// A title as CUPS writes it: UTF-8, every byte octal-escaped.
QByteArray octalTitle(const QString& text)
{
    QByteArray title = "(";
    // For example, 'あ' is E3 81 82 in UTF-8 and becomes \343\201\202; the uchar cast keeps bytes
    // above 127 from being written as negative numbers.
    for (const char byte : text.toUtf8())
        title += '\\' + QByteArray::number(uchar(byte), 8);
    return title + ')';
}

// A name the file system holds: at most 255 bytes of UTF-8, no character
// split.
void expectFits(const QString& name)
{
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    // The UTF-8 round trip changes the name if a cut left half of a surrogate pair.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    EXPECT_FALSE(name.contains(QChar::ReplacementCharacter)) << name.toStdString();
}

TEST_F(PsJobConvert, LongTitlesAreCutToFitTheFileSystem)
{
    // One hundred 'あ' is 300 bytes of UTF-8, over 255 with or without the date.
    const QString title(100, u'あ');
    for (const int fileDate : { 0, 1 }) {
        SCOPED_TRACE(fileDate);
        settings.File_Date = fileDate;
        target.clear();
        psPath.clear();
        // The title line is inserted after the first five bytes of the two-page job.
        const QString name = convert(QByteArray(kTwoPagePs).insert(5, "%%Title: " + octalTitle(title) + '\n'));
        ASSERT_TRUE(name.endsWith(QStringLiteral(".PDF"))) << name.toStdString();
        expectFits(name);
        const QString base = name.chopped(4);
        const QString prefix = fileDate == 1 ? Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' : QString();
        // base must be the front of the full name, so the cut only drops characters from the end.
        EXPECT_TRUE((prefix + title).startsWith(base)) << base.toStdString();
        // Cut no further than needed: one more character would not fit
        // with a three-letter extension.
        EXPECT_GT(base.toUtf8().size() + 3 + 4, 255);
        EXPECT_EQ(pdfPageWidths(out(name)).size(), 2);
        // The stored job uses the same cut base, with .PS as its extension.
        EXPECT_EQ(psPath, out(base + QStringLiteral(".PS")));
        EXPECT_TRUE(QFile::exists(psPath));
    }
}

TEST_F(PsJobConvert, AJobArrivingAFewBytesAtATimeIsNamedAfterItsTitle)
{
    settings.Format = QStringLiteral("PS");
    const QByteArray job = sampleBytes("report.ps");
    // Arriving five bytes per read, the job is still named from its title and stored whole.
    TrickleDevice input(job, 5);
    EXPECT_EQ(convertFrom(input), QStringLiteral("Quarterly_Report.PS"));
    EXPECT_EQ(readFile(out(QStringLiteral("Quarterly_Report.PS"))), job);
}

TEST_F(PsJobConvert, TakenNamesGetANumberAndKeepTheirFiles)
{
    // A 200000-byte file already holds the name the stored job would take.
    writeFile(QStringLiteral("out/Sample_Letter.PS"), QByteArray(200000, 'x'));
    const QByteArray job = sampleBytes("letter.ps");
    EXPECT_EQ(convert(job), QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter (2).PS")));
    EXPECT_EQ(readFile(psPath), job);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PS"))), QByteArray(200000, 'x'));

    // The same job again: neither the stored job nor the result replaces the first.
    const QByteArray firstResult = readFile(out(QStringLiteral("Sample_Letter.PDF")));
    target.clear();
    psPath.clear();
    // The result name is now taken as well and gets "(2)"; the stored job finds both
    // Sample_Letter.PS and "(2)" taken, so it gets "(3)".
    EXPECT_EQ(convert(job), QStringLiteral("Sample_Letter (2).PDF"));
    EXPECT_EQ(target, out(QStringLiteral("Sample_Letter (2).PDF")));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter (3).PS")));
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PDF"))), firstResult);
}

TEST_F(PsJobConvert, AGivenTargetIsReplacedWholeAndNeverIsTheStoredJob)
{
    const QByteArray job = sampleBytes("report.ps");
    struct Case {
        const char* format;
        QString target;
        QString storedAs;
    };
    // A print-capture target "rep.PS" names the file the job would be stored in.
    const Case cases[] = {
        { "PDF", out(QStringLiteral("rep.PS")), out(QStringLiteral("rep (2).PS")) },
        { "PS", out(QStringLiteral("rep.PS")), out(QStringLiteral("rep (2).PS")) },
        { "PDF", path(QStringLiteral("mine/older.pdf")), out(QStringLiteral("rep.PS")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The folder is emptied and older.pdf rewritten for every case, so each case starts from
        // the same files.
        QDir(settings.Output_Folder).removeRecursively();
        writeFile(QStringLiteral("mine/older.pdf"), "the user's older file");
        settings.Format = QString::fromLatin1(c.format);
        target = c.target;
        // psPath is preset to rep.PS in every case; when the target names that same file, the
        // stored job moves to "rep (2).PS".
        psPath = out(QStringLiteral("rep.PS"));

        EXPECT_EQ(convert(job), QFileInfo(c.target).fileName());

        EXPECT_EQ(target, c.target);
        EXPECT_EQ(psPath, c.storedAs);
        EXPECT_EQ(readFile(psPath), job);
        // With PS the target holds the job's own bytes; with PDF it holds the report's three
        // converted pages.
        if (settings.Format == QStringLiteral("PS"))
            EXPECT_EQ(readFile(target), job);
        else
            EXPECT_EQ(pdfPageWidths(target).size(), 3);
    }
}

TEST_F(PsJobConvert, ManualNamingAsksUntilTheNameIsFreeOrMayBeReplaced)
{
    // This mode makes a file dialog propose the name, after which the scripted answers decide the
    // rest.
    settings.Name_Mode = QStringLiteral("手動");
    const QString file = QStringLiteral("file dialog");
    const QString taken = QStringLiteral("同じファイルが存在します．上書きしますか");
    const QString ownJob = QStringLiteral("入力ファイルと同じファイルには出力できません");
    struct Case {
        const char* what;
        QStringList picked; // names in the output folder, front first; "" cancels
        QList<int> answers;
        QString result;
        QStringList shown; // the dialog's proposals and the questions, in order
    };
    const Case cases[] = {
        { "a taken name answered No, then a new name", { "mine.PDF", "new.PDF" }, { Ui::No }, "new.PDF",
            { "Sample_Letter.PDF", taken, "mine.PDF" } },
        { "a taken name answered Yes", { "mine.PDF" }, { Ui::Yes }, "mine.PDF", { "Sample_Letter.PDF", taken } },
        { "cancelled on a taken name: asked again", { "mine.PDF", "" }, { Ui::No, Ui::Yes }, "mine.PDF",
            { "Sample_Letter.PDF", taken, "mine.PDF", taken } },
        { "cancelled: the name proposed", { "" }, {}, "Sample_Letter.PDF", { "Sample_Letter.PDF" } },
        { "no extension: the one proposed", { "plain" }, {}, "plain.PDF", { "Sample_Letter.PDF" } },
        { "another extension: still the format's content", { "scan.TIF" }, {}, "scan.TIF", { "Sample_Letter.PDF" } },
        { "the stored job is never the target", { "Sample_Letter.PS", "new.PDF" }, {}, "new.PDF",
            { "Sample_Letter.PDF", ownJob, "Sample_Letter.PS" } },
    };
    const QByteArray job = sampleBytes("letter.ps");
    const QString folder = path(QStringLiteral("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with mine.PDF as the one taken name in an otherwise empty output
        // folder.
        QDir(folder).removeRecursively();
        writeFile(QStringLiteral("out/mine.PDF"), "the user's file");
        target.clear();
        psPath.clear();
        ui.shown.clear();
        ui.answers = c.answers;
        ui.pickedPaths.clear();
        for (const QString& name : c.picked)
            ui.pickedPaths << (name.isEmpty() ? name : out(name));

        EXPECT_EQ(convert(job), c.result);

        EXPECT_EQ(target, out(c.result));
        EXPECT_EQ(pdfPageWidths(target).size(), 1);
        EXPECT_EQ(readFile(psPath), job);
        if (c.result != QStringLiteral("mine.PDF")) {
            EXPECT_EQ(readFile(out(QStringLiteral("mine.PDF"))), "the user's file");
        }
        QStringList shown;
        for (const ScriptedUi::Shown& dialog : ui.shown) {
            // Questions are recorded by their text, and a replace question must have No as its
            // default button.
            if (dialog.kind != QStringLiteral("file")) {
                if (dialog.text == taken) {
                    EXPECT_EQ(dialog.buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not replace";
                }
                shown << dialog.text;
                continue;
            }
            // File dialogs carry the filter as their title and "folder|proposed name" as their
            // text; only the name part is kept.
            EXPECT_EQ(dialog.title, kResultFileFilter);
            EXPECT_TRUE(dialog.text.startsWith(folder + u'|')) << dialog.text.toStdString();
            shown << dialog.text.section(u'|', 1);
        }
        EXPECT_EQ(shown, c.shown);
        // Leftover scripted answers would mean that a dialog the case expected was never shown.
        EXPECT_TRUE(ui.answers.isEmpty() && ui.pickedPaths.isEmpty()) << "every answer was asked for";
    }
}

TEST_F(PsJobConvert, ManualNamingWithoutADisplayKeepsTheAutomaticName)
{
    settings.Name_Mode = QStringLiteral("手動");
    writeFile(QStringLiteral("out/Sample_Letter.PDF"), "the user's file");
    // A temporary FILE stands in for standard error so the headless notice can be read back; it is
    // closed by fclose when the test ends.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> standardError(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(standardError);
    HeadlessUi headless(standardError.get());
    services.ui = &headless;

    // The automatic name is taken: the result gets the next free one, and
    // nothing waits for an answer nobody can give.
    EXPECT_EQ(convert(sampleBytes("letter.ps")), QStringLiteral("Sample_Letter (2).PDF"));
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PDF"))), "the user's file");

    // Writing left the position at the end, so it is rewound before reading.
    std::rewind(standardError.get());
    QFile written;
    ASSERT_TRUE(written.open(standardError.get(), QIODevice::ReadOnly));
    // The notice names the file written, not the name proposed.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
        QStringLiteral("確認: 画面がないため保存先を選べません。自動の名前で保存しました : ")
            + out(QStringLiteral("Sample_Letter (2).PDF")) + u'\n');
}

TEST_F(PsJobConvert, ConvertsToPdfAndKeepsOrDropsThePostScript)
{
    // With keepFlag 0, the stored .PS stays beside the result.
    EXPECT_EQ(convert(sampleBytes("letter.ps")), QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("Sample_Letter.PDF"))).size(), 1);
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("Sample_Letter.PS"))));

    // keepFlag 1 deletes the stored job after a successful conversion.
    keepFlag = 1;
    target.clear();
    psPath.clear();
    EXPECT_EQ(convert(sampleBytes("report.ps")), QStringLiteral("Quarterly_Report.PDF"));
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("Quarterly_Report.PDF"))).size(), 3);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("Quarterly_Report.PS"))));
}

TEST_F(PsJobConvert, AFailedConversionGivesNoResultAndKeepsTheJob)
{
    // Even with keepFlag 1, a failed conversion keeps the job and writes an ERR_No line to the
    // error log.
    keepFlag = 1;
    const QByteArray job = sampleBytes("broken.ps");
    EXPECT_EQ(convert(job), QString());
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("Broken_Job.PDF"))));
    EXPECT_EQ(readFile(out(QStringLiteral("Broken_Job.PS"))), job);
    EXPECT_TRUE(readFile(errLogPath(services)).contains("ERR_No = "));

    // A given target keeps its older content.
    target = writeFile(QStringLiteral("mine/report.pdf"), "the user's older file");
    psPath.clear();
    EXPECT_EQ(convert(job), QString());
    EXPECT_EQ(readFile(target), "the user's older file");
    // Hidden files are listed too, so a leftover temporary of any name would show up here.
    EXPECT_EQ(QDir(path(QStringLiteral("mine"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("report.pdf") })
        << "no temporary remains";
}

} // namespace
