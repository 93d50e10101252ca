/*
 * Tests the capture request file: its path under an output folder, and writing a target and words
 * as CRLF-separated lines in code page 932. It also covers reading the file back, removing it, and
 * reading files laid out by other programs.
 */
#include "convert/CaptureFile.h"

#include "platform/CodePage932.h"
#include "support/TestServices.h"

#include <QFile>

namespace {

class CaptureFile : public TestServices {
protected:
    QString file() const { return Capture_File_Path(path(QStringLiteral("out"))); }
};

TEST_F(CaptureFile, WrittenOneFieldALineAndReadBack)
{
    EXPECT_EQ(file(), path(QStringLiteral("out/PRINT.WTR")));
    // An existing file is replaced whole, not appended to.
    writeFile(QStringLiteral("out/PRINT.WTR"), "an older job");
    const QString target = QStringLiteral("/srv/jobs/見積/plan v2.PDF");
    ASSERT_EQ(captureFileWrite(services, file(), target, { "BAT", "PDF", "G3" }), 0);
    // One field a line, CRLF between fields, and no line break at the end.
    EXPECT_EQ(readFile(file()), Cp932::encode(target + QStringLiteral("\r\nBAT\r\nPDF\r\nG3")));
    const CaptureRequest request = captureFileRead(services, file());
    EXPECT_EQ(request.target, target);
    EXPECT_EQ(request.words, QStringList({ "BAT", "PDF", "G3" }));

    captureFileRemove(services, file());
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(CaptureFile, ReadAsOtherProgramsWriteIt)
{
    // The target is trimmed while words keep their blanks; a blank first line gives an empty
    // target, and no file gives an empty request.
    const struct {
        const char* what;
        QByteArray bytes; // nullptr: no file
        QString target;
        QStringList words;
    } cases[] = {
        { "line feeds alone, blanks around the target", " plan.TIF \nBAT\n 300 ", "plan.TIF", { "BAT", " 300 " } },
        { "the target alone", "plan.PDF", "plan.PDF", {} },
        { "a blank first line", "  \r\nEND", QString(), { "END" } },
        { "no file", QByteArray(), QString(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so a previous case's file cannot stand in for "no file".
        QFile::remove(file());
        if (!c.bytes.isNull())
            writeFile(QStringLiteral("out/PRINT.WTR"), c.bytes);
        const CaptureRequest request = captureFileRead(services, file());
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.words, c.words);
    }
    // None of these reads shows a message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

} // namespace
