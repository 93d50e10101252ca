// Print jobs named after their titles, run through the R3817 executable
// without a display, with the job on standard input.

#include "R3817Program.h"

#include "common/ExitCodes.h"
#include "settings/SettingsFile.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QThread>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

namespace {

// A one-page job with a title as it stands after "%%Title:".
QByteArray titledJob(const QByteArray& title)
{
    // The title bytes go in verbatim after "%%Title: ", so the caller supplies any parentheses or
    // escapes, and a NUL or non-ASCII byte reaches the program unchanged.
    return "%!PS-Adobe-3.0\n%%Title: " + title
        + "\n%%EndComments\n/Helvetica findfont 20 scalefont setfont\n72 700 moveto (page) show showpage\n";
}

// A title as CUPS writes it: UTF-8, every byte octal-escaped.
QByteArray octalTitle(const QString& text)
{
    QByteArray title = "(";
    // The cast to uchar keeps bytes above 0x7F positive, so they print as three octal digits
    // instead of a negative number. For example, 'あ' is the UTF-8 bytes E3 81 82, which become
    // \343\201\202.
    for (const char byte : text.toUtf8())
        title += '\\' + QByteArray::number(uchar(byte), 8);
    return title + ')';
}

// The names in a folder as the file system holds them, in bytes.
QList<QByteArray> namesIn(const QString& folder)
{
    QList<QByteArray> names;
    // Reads the directory with opendir/readdir instead of QDir, so names come back as raw bytes
    // with no decoding, which the byte-length and UTF-8 checks need. A missing folder gives an
    // empty list.
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    closedir(dir);
    // Sorting makes the result independent of readdir order, so tests can compare it with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool validUtf8(const QByteArray& bytes)
{
    // Decodes the whole name in one stateless call, so nothing is kept for a later call and
    // hasError covers every byte of this name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

class JobNamesProcess : public R3817Program {
protected:
    // ConversionSettings is built fresh rather than loaded, so every setting except Printer and
    // File_Date returns to its default when it is saved over the user's R3817.ini.
    void setFileDate(int fileDate) const
    {
        ConversionSettings settings;
        settings.Printer = kNoSuchQueue;
        settings.File_Date = fileDate;
        Save_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
    }

    // With no arguments the program reads the job from standard input. ended() closes the write
    // channel after this write, which gives the program its end of input.
    Ended print(const QByteArray& job) const
    {
        const auto process = launch({});
        process->write(job);
        return ended(*process);
    }
};

TEST_F(JobNamesProcess, LongJapaneseTitleGivesAWholeResultUnderANameThatFits)
{
    // Each pass removes the output folder at its end, so the count of two names below holds for
    // both File_Date values.
    for (const int fileDate : { 0, 1 }) {
        SCOPED_TRACE(fileDate);
        setFileDate(fileDate);
        // 100 'あ' make 300 UTF-8 bytes, more than the 255 allowed for a name. The name must
        // therefore be cut, and cut between whole characters for validUtf8 to pass.
        const Ended end = print(titledJob(octalTitle(QString(100, u'あ'))));
        ASSERT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
        const QString result = end.standardOutput.trimmed();
        ASSERT_TRUE(result.startsWith(outputFolder) && result.endsWith(QStringLiteral(".PDF"))) << result.toStdString();
        EXPECT_EQ(pdfPageWidths(result).size(), 1);
        // chopped(4) drops ".PDF", so the stored job must sit beside the result under the same
        // stem with ".PS".
        EXPECT_TRUE(QFile::exists(result.chopped(4) + QStringLiteral(".PS")));

        const QList<QByteArray> names = namesIn(outputFolder);
        // Exactly the result and its stored job, under whatever shortened name.
        EXPECT_EQ(names.size(), 2);
        for (const QByteArray& name : names) {
            EXPECT_LE(name.size(), 255);
            EXPECT_TRUE(validUtf8(name));
            // With File_Date 1 the name is expected to start with "20"; with 0 it starts with the
            // UTF-8 bytes of 'あ', the title's first character.
            EXPECT_TRUE(name.startsWith(fileDate == 1 ? QByteArray("20") : QByteArray("\xe3\x81\x82")));
        }
        QDir(outputFolder).removeRecursively();
    }
}

TEST_F(JobNamesProcess, TitleWithANulByteGivesOneWholeResult)
{
    // The explicit length 12 keeps the NUL inside the array, where a C string would end at
    // "Sales". The expected name "SalesPlan" has the NUL dropped.
    const Ended end = print(titledJob(QByteArray("(Sales\0Plan)", 12)));
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_EQ(end.standardOutput, outputFolder + QStringLiteral("SalesPlan.PDF\n"));
    EXPECT_EQ(pdfPageWidths(outputFolder + QStringLiteral("SalesPlan.PDF")).size(), 1);
    EXPECT_EQ(namesIn(outputFolder), (QList<QByteArray> { "SalesPlan.PDF", "SalesPlan.PS" }));
}

TEST_F(JobNamesProcess, TitleStartingWithADotGivesAVisibleResult)
{
    const Ended end = print(titledJob("(.hidden)"));
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    // The leading dot is expected to be replaced by a fullwidth full stop, so the result does not
    // start with '.'.
    EXPECT_EQ(pdfPageWidths(outputFolder + QStringLiteral("．hidden.PDF")).size(), 1);
    EXPECT_EQ(namesIn(outputFolder), (QList<QByteArray> { "．hidden.PDF", "．hidden.PS" }));
}

// The pipe delivers the job's first line alone, then the rest with the
// title: the job is still named after its title.
TEST_F(JobNamesProcess, JobWhosePipeDeliversAFewBytesFirstIsNamedAfterItsTitle)
{
    const QByteArray job = titledJob("(Piped Report)");
    // The first line is "%!PS-Adobe-3.0\n", so the title only arrives with the second write.
    const QByteArray firstLine = job.left(job.indexOf('\n') + 1);
    const auto process = launch({});
    process->write(firstLine);
    // Waiting for the bytes to leave, then sleeping 500 ms, gives the program time to read the
    // first line on its own before the rest arrives.
    ASSERT_TRUE(process->waitForBytesWritten());
    QThread::msleep(500);
    process->write(job.mid(firstLine.size()));
    const Ended end = ended(*process);
    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    // The space in the title becomes an underscore in the name.
    EXPECT_EQ(end.standardOutput, outputFolder + QStringLiteral("Piped_Report.PDF\n"));
    EXPECT_EQ(pdfPageWidths(outputFolder + QStringLiteral("Piped_Report.PDF")).size(), 1);
}

} // namespace
