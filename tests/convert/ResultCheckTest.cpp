/*
 * Tests resultDefect, which judges whether a converted file is a complete result of the expected
 * ResultKind. Each device in kKinds renders files through Ghostscript, or through the program's
 * own GIF conversion, and those files are checked whole and then cut short. A whole file must give
 * an empty text and any defect a non-empty one, including files of another kind, missing files and
 * a PDF with no pages. Two smaller tests cover toolReportsIoError on tool messages and
 * resultKindOfDevice on device strings.
 */
#include "convert/ResultCheck.h"

#include "common/ErrorNumbers.h"
#include "convert/Ghostscript.h"
#include "support/Samples.h"
#include "support/TestServices.h"

#include <QFile>
#include <QProcess>

namespace {

class ResultCheckTest : public TestServices {
protected:
    // What Ghostscript writes with the device at a low resolution.
    QString render(const QString& device, const QByteArray& ps, const QString& name) const
    {
        const QString input = writeFile(name + QStringLiteral(".ps"), ps);
        const QString output = path(name);
        // Ghostscript runs in batch mode with -dSAFER so it exits after the one job, and 30 dpi
        // keeps the files small.
        QProcess gs;
        gs.start(QStringLiteral("gs"),
            { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                QStringLiteral("-sDEVICE=") + device, QStringLiteral("-r30"), QStringLiteral("-sOutputFile=") + output,
                input });
        // The wait lasts up to 60 seconds; a timeout or a non-zero exit fails the test, but the
        // path is returned anyway.
        EXPECT_TRUE(gs.waitForFinished(60000) && gs.exitCode() == 0) << device.toStdString();
        return output;
    }

    // The same result through the program's own GIF road.
    QString gif(const QByteArray& ps, const QString& name) const
    {
        const QString output = path(name);
        // Gs_Convert must return 0; the resolution "30" and "color" match render's settings.
        EXPECT_EQ(Gs_Convert(services, writeFile(name + QStringLiteral(".ps"), ps), output, QStringLiteral("GIF"), {},
                      QStringLiteral("30"), QStringLiteral("color")),
            0);
        return output;
    }

    // A copy of the file's first `size` bytes.
    QString cut(const QString& whole, qint64 size) const
    {
        const QString copy = whole + QStringLiteral(".cut");
        // Any earlier cut is removed first, so the copy holds only the kept bytes.
        QFile::remove(copy);
        QFile file(copy);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(readFile(whole).left(size));
        return copy;
    }
};

const QByteArray kOnePagePs = "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 720 moveto (One page) show\n"
                              "0.2 0.5 0.8 setrgbcolor 72 400 200 100 rectfill showpage\n";

struct Kind {
    const char* name;
    QString device; // "": the program's GIF
    ResultKind kind;
};

// Several devices share one kind, so the check must accept the variants of each format.
const Kind kKinds[] = {
    { "PDF", QStringLiteral("pdfwrite"), ResultKind::Pdf },
    { "TIFF G4", QStringLiteral("tiffg4"), ResultKind::Tiff },
    { "TIFF colour", QStringLiteral("tiff24nc"), ResultKind::Tiff },
    { "JPEG", QStringLiteral("jpeg"), ResultKind::Jpeg },
    { "PNG", QStringLiteral("png16m"), ResultKind::Png },
    { "PNG mono", QStringLiteral("pngmono"), ResultKind::Png },
    { "BMP", QStringLiteral("bmp16m"), ResultKind::Bmp },
    { "BMP mono", QStringLiteral("bmpmono"), ResultKind::Bmp },
    { "PCX 256 colours", QStringLiteral("pcx256"), ResultKind::Pcx },
    { "PCX mono", QStringLiteral("pcxmono"), ResultKind::Pcx },
    { "PCX 24 bits", QStringLiteral("pcx24b"), ResultKind::Pcx },
    { "GIF", {}, ResultKind::Gif },
};

TEST_F(ResultCheckTest, WholeResultsPassAndCutOnesDoNot)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Spaces become '_' so the kind's name can serve as a file name.
        const QString name = QString::fromLatin1(k.name).replace(u' ', u'_');
        // Ghostscript writes the pages of a document one after the other.
        const QString two = k.device.isEmpty() ? gif(kTwoPagePs, name + QStringLiteral("-two"))
                                               : render(k.device, kTwoPagePs, name + QStringLiteral("-two"));
        EXPECT_EQ(resultDefect(two, k.kind), QString());

        const QString one = k.device.isEmpty() ? gif(kOnePagePs, name) : render(k.device, kOnePagePs, name);
        EXPECT_EQ(resultDefect(one, k.kind), QString());
        const qint64 size = readFile(one).size();
        // For a 1000-byte file, the cuts keep 0, 16, 500, 992 and 999 bytes, and each one must be
        // a defect.
        for (const qint64 kept : { qint64(0), qint64(16), size / 2, size - 8, size - 1 }) {
            // A PDF's last line end is not a part of it.
            if (k.kind == ResultKind::Pdf && kept == size - 1)
                continue;
            EXPECT_NE(resultDefect(cut(one, kept), k.kind), QString()) << kept << " of " << size << " bytes";
        }
    }
}

TEST_F(ResultCheckTest, AFileOfAnotherKindOrNoneIsADefect)
{
    // A single PNG is checked against every other kind, together with a path that does not exist.
    const QString png = render(QStringLiteral("png16m"), kOnePagePs, QStringLiteral("page.png"));
    for (const ResultKind kind :
        { ResultKind::Pdf, ResultKind::Tiff, ResultKind::Jpeg, ResultKind::Bmp, ResultKind::Gif, ResultKind::Pcx }) {
        EXPECT_NE(resultDefect(png, kind), QString()) << int(kind);
        EXPECT_NE(resultDefect(path(QStringLiteral("missing")), kind), QString()) << int(kind);
    }
    // A PDF without a page is no result.
    const QString empty = path(QStringLiteral("empty.pdf"));
    // The PDF is written with an empty list of pages.
    writeEmptyPagesPdf(empty, {});
    EXPECT_NE(resultDefect(empty, ResultKind::Pdf), QString());
}

TEST(ResultCheck, ToolMessagesThatTellOfAFailedWrite)
{
    const std::pair<QByteArray, bool> cases[] = {
        { "Error: /ioerror in --showpage--", true },
        { "GPL Ghostscript: ioerror on closing pdfwrite device", true },
        { "**** Error: write error on closing output file", true },
        { "tiff2pdf: No space left on device", true },
        { "Error: /undefined in nosuchoperator", false },
        { "Warning: font substituted", false },
        { "", false },
    };
    // Messages telling of an I/O error, a failed write or a full device count; an undefined
    // operator, a warning or no text does not.
    for (const auto& [messages, ioError] : cases)
        EXPECT_EQ(toolReportsIoError(messages), ioError) << messages.toStdString();
}

TEST(ResultCheck, DeviceKinds)
{
    // The kind comes from the device string's first word, so options after it such as -r200 do not
    // matter; ps2write and an empty string give no kind.
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("pdfwrite")), ResultKind::Pdf);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("tiffg32d -r200")), ResultKind::Tiff);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("jpeggray -r200 -dJPEGQ=75")), ResultKind::Jpeg);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("pcx24b -r72")), ResultKind::Pcx);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("bmp16m")), ResultKind::Bmp);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("png256")), ResultKind::Png);
    EXPECT_EQ(resultKindOfDevice(QString()), std::nullopt);
    EXPECT_EQ(resultKindOfDevice(QStringLiteral("ps2write")), std::nullopt);
}

} // namespace
