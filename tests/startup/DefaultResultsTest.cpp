// With archival PDF and text recognition off, every road gives what the
// tools themselves give: nothing of either option reaches a default result.

#include "startup/Intake.h"

#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The bytes with what differs from run to run made equal: the dates and
// identifiers of the document information, the XMP metadata and the
// trailer, a TIFF's date and time, and Ghostscript's note of its command
// line with the cross-reference offsets that move with it.
QByteArray normalised(QByteArray bytes)
{
    static const std::pair<QRegularExpression, QByteArray> varying[] = {
        { QRegularExpression(QStringLiteral("/(CreationDate|ModDate)\\s*\\([^)]*\\)")), "/\\1()" },
        { QRegularExpression(QStringLiteral("/ID\\s*\\[\\s*<[0-9A-Fa-f]*>\\s*<[0-9A-Fa-f]*>\\s*\\]")), "/ID[]" },
        { QRegularExpression(QStringLiteral("<(xmp:\\w+Date|xmpMM:\\w+ID)>[^<]*<")), "<\\1><" },
        { QRegularExpression(QStringLiteral("(xmp:\\w+Date|xmpMM:\\w+ID|rdf:about)=(['\"])[^'\"]*\\2")), "\\1=''" },
        { QRegularExpression(QStringLiteral("uuid:[0-9a-fA-F-]+")), "uuid:" },
        { QRegularExpression(QStringLiteral("\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d")), "0000:00:00 00:00:00" },
        // Ghostscript names its command line, and the offsets follow its length.
        { QRegularExpression(QStringLiteral("%%Invocation:[^\\n]*\\n")), "" },
        { QRegularExpression(QStringLiteral("xref\\n[\\s\\S]*?trailer")), "xref trailer" },
        { QRegularExpression(QStringLiteral("startxref\\s*\\d+")), "startxref" },
    };
    // Latin-1 keeps every byte as one character and back.
    QString text = QString::fromLatin1(bytes);
    for (const auto& [pattern, replacement] : varying)
        text.replace(pattern, QString::fromLatin1(replacement));
    return text.toLatin1();
}

class DefaultResults : public TestServices {
protected:
    DefaultResults()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        QDir().mkpath(path(QStringLiteral("out")));
        context.settings.Output_Folder = path(QStringLiteral("out/"));
        context.job.Capture_File_Path = path(QStringLiteral("out/PRINT.WTR"));
    }

    QString printed(const QStringList& words, const QByteArray& job)
    {
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        return jobIntake(context, words, input).path;
    }

    // The tool run by hand, as a user would: the reference.
    QByteArray byHand(const QString& program, const QStringList& arguments, const QString& output)
    {
        QProcess tool;
        tool.start(program, arguments);
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return readFile(output);
    }

    QByteArray gsByHand(const QString& device, const QStringList& extra, const QString& output)
    {
        return byHand(QStringLiteral("gs"),
            QStringList { QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                QStringLiteral("-sDEVICE=") + device }
                + extra
                + QStringList { QStringLiteral("-dSAFER"), QStringLiteral("-sPAPERSIZE=a4"),
                    QStringLiteral("-sOutputFile=") + output, samplePath(QStringLiteral("report.ps")) },
            output);
    }

    ScopedEnv env;
    Context context { services };
};

TEST_F(DefaultResults, EachRoadGivesWhatItsToolsGive)
{
    const QByteArray job = sampleBytes("report.ps");
    const QString pdf = printed({}, job);
    EXPECT_EQ(normalised(readFile(pdf)),
        normalised(gsByHand(QStringLiteral("pdfwrite"), {}, path(QStringLiteral("ref.pdf")))));

    const QString tiff = printed({ QStringLiteral("TIF") }, job);
    const QByteArray tiffByHand
        = gsByHand(QStringLiteral("tiffg3"), { QStringLiteral("-r200") }, path(QStringLiteral("ref.tif")));
    EXPECT_EQ(normalised(readFile(tiff)), normalised(tiffByHand));

    QFile::remove(pdf);
    const QString images = printed({ QStringLiteral("PDFIMG") }, job);
    EXPECT_EQ(normalised(readFile(images)),
        normalised(byHand(QStringLiteral("tiff2pdf"),
            { QStringLiteral("-o"), path(QStringLiteral("ref-images.pdf")), path(QStringLiteral("ref.tif")) },
            path(QStringLiteral("ref-images.pdf")))));
}

TEST_F(DefaultResults, APdfJobIsItsOwnResultByteForByte)
{
    const QByteArray job = textPdf({ "Page one" }, QByteArray("Ledger"));
    EXPECT_EQ(readFile(printed({}, job)), job);
}

} // namespace
