/*
 * Tests the Ghostscript conversion layer. gsDevice is checked against a table of device texts, and
 * Gs_Convert and Gs_Run are run against the real gs or a shell wrapper around it. Gs_Time_Limit is
 * checked on its reading of the environment, and Gs_Find on its choice of executable. The fixture
 * points KRV_ROOT at the test's folder, where rememberGs writes GS/GS.TXT so that a wrapper script
 * is found before a run. Produced files are checked by their header bytes or through libtiff and
 * gd. Failing cases check the message shown through the scripted ui, the error log, and that the
 * older output and the folder stay as they were.
 */
#include "convert/Ghostscript.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "platform/CodePage932.h"
#include "platform/Ui.h"
#include "support/RecordingProgram.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gd.h>
#include <tiffio.h>

#include <algorithm>
#include <functional>

namespace {

// Fixture that adds to TestServices an environment whose KRV_ROOT names the test's own folder for
// the whole test.
class GhostscriptTest : public TestServices {
protected:
    // The folder path is passed through encodeName so the variable holds it in the local 8-bit
    // encoding, as a file name.
    GhostscriptTest() { env.set("KRV_ROOT", QFile::encodeName(dir.path())); }

    // Writes the content verbatim, trailing line breaks included, which is how the Gs_Find cases
    // put a path with CR LF into GS.TXT.
    void rememberGs(const QByteArray& content) { writeFile(QStringLiteral("GS/GS.TXT"), content); }

    // The log is read as code page 932 so that its Japanese messages compare as QString text.
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }

    ScopedEnv env;
};

// --- readers of the produced files ---

unsigned byteAt(const QByteArray& bytes, qsizetype offset)
{
    // Past the end it returns 0xFFFF, which no byte value equals, so a short file fails the
    // comparison instead of reading out of range; for an empty file byteAt(bytes, 24) is 0xFFFF.
    return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : 0xFFFFu;
}

// Reads the TIFF through libtiff and checks its compression tag, a 200 dpi X resolution, whether
// the T4 2D option is set, and exactly two directories, one for each page of the two-page sample.
void expectTiff(const QString& path, uint16_t compression, bool twoDimensional = false)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // Zero starting values make a missing tag fail the comparison rather than leave it unset.
    uint16_t stored = 0;
    float xResolution = 0;
    uint32_t t4Options = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &stored);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    // Only Group 3 files carry T4Options, so for other codings t4Options stays 0 and the default
    // twoDimensional of false passes.
    TIFFGetField(tiff, TIFFTAG_T4OPTIONS, &t4Options);
    EXPECT_EQ(stored, compression);
    EXPECT_EQ(xResolution, 200.0f);
    EXPECT_EQ((t4Options & GROUP3OPT_2DENCODING) != 0, twoDimensional);
    EXPECT_EQ(TIFFNumberOfDirectories(tiff), 2);
    TIFFClose(tiff);
}

// The 8-byte signature is followed by the IHDR length (4 bytes) and type at offset 12, then width
// and height (8 bytes), so bit depth falls at 24 and colour type at 25: 0 grey, 2 RGB, 3 palette.
void expectPng(const QByteArray& bytes, unsigned bitDepth, unsigned colourType)
{
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(byteAt(bytes, 24), bitDepth);
    EXPECT_EQ(byteAt(bytes, 25), colourType);
}

// The 14-byte file header comes first, and biBitCount sits 14 bytes into the info header, at
// offset 28, little-endian over two bytes.
void expectBmp(const QByteArray& bytes, unsigned bitCount)
{
    EXPECT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(byteAt(bytes, 28) | byteAt(bytes, 29) << 8, bitCount);
}

// Colour components of the frame (baseline SOF0).
void expectJpeg(const QByteArray& bytes, unsigned components)
{
    EXPECT_TRUE(bytes.startsWith("\xff\xd8\xff"));
    // After the FF C0 marker come the length (2 bytes), precision (1), height (2) and width (2),
    // which puts the component count at frame + 9.
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    ASSERT_GE(frame, 0);
    EXPECT_EQ(byteAt(bytes, frame + 9), components);
}

// Checks the PCX manufacturer byte, the bits per pixel at offset 3 and the plane count at offset
// 65; the 16-colour case, for example, is 1 bit across 4 planes.
void expectPcx(const QByteArray& bytes, unsigned bitsPerPixel, unsigned planes)
{
    EXPECT_EQ(byteAt(bytes, 0), 0x0Au);
    EXPECT_EQ(byteAt(bytes, 3), bitsPerPixel);
    EXPECT_EQ(byteAt(bytes, 65), planes);
}

// A palette image of 8 bits per pixel whose page background stayed white.
void expectGif(QByteArray bytes)
{
    EXPECT_TRUE(bytes.startsWith("GIF8"));
    // Byte 10 is the packed field of the logical screen descriptor: bit 0x80 flags a global table,
    // and its low three bits n give 2^(n+1) entries, so 7 means 256.
    EXPECT_NE(byteAt(bytes, 10) & 0x80u, 0u) << "global colour table";
    EXPECT_EQ((byteAt(bytes, 10) & 0x07u) + 1, 8u) << "bits per pixel";
    gdImagePtr image = gdImageCreateFromGifPtr(int(bytes.size()), bytes.data());
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(gdImageTrueColor(image));
    const int corner = gdImageGetPixel(image, 0, 0);
    // A sum of 765 is only reached by full red, green and blue, that is white.
    EXPECT_EQ(gdImageRed(image, corner) + gdImageGreen(image, corner) + gdImageBlue(image, corner), 3 * 255);
    gdImageDestroy(image);
}

// One conversion case: the words handed to Gs_Convert, the extension of the output name, and a
// check that gets the output's path and bytes.
struct DeviceRow {
    QString format;
    QString color;
    QString compression;
    QString extension;
    std::function<void(const QString& path, const QByteArray& bytes)> check;
};

} // namespace

// The device text is a gs device name followed by -r and the resolution, with -dJPEGQ added for
// JPEG; PDF gets pdfwrite alone, GIF gets a BMP device, and an unknown or empty format gets an
// empty text. For TIFF the compression word picks the fax or LZW device, and any other word gives
// tiffpack; "g4" is also unmatched because only the format word is upper-cased. The JPEG rows map
// "" to quality 75, QF-n to n, PB to 0 and G3 to 50.
TEST(GsDevice, ChoosesTheDeviceForTheWords)
{
    struct Case {
        QString format, color, compression, resolution, device;
    };
    const Case cases[] = {
        { "TIF", "mono", "G4", "200", "tiffg4 -r200" },
        { "TIF", "gray", "LZW", "200", "tifflzw -r200" },
        { "TIF", "gray", "G3-2D", "200", "tiffg32d -r200" },
        { "TIF-C", "mono", "G3", "200", "tiffg3 -r200" },
        { "TIF", "mono", "G1", "200", "tiffpack -r200" },
        { "TIF", "mono", "XYZ", "200", "tiffpack -r200" },
        { "tif", "mono", "g4", "200", "tiffpack -r200" }, // only the format word is upper-cased
        { "TIF", "color", "G4", "200", "tiff24nc -r200" },
        { "TIF", "Mono", "G4", "200", "tiff24nc -r200" }, // not one of the normalised words
        { "PNG", "白黒", "", "200", "pngmono -r200" },
        { "PNG", "gray", "", "200", "pnggray -r200" },
        { "PNG", "8-Bit", "", "200", "png256 -r200" },
        { "BMP", "カラー", "", "200", "bmp16m -r200" },
        { "BMP", "gray", "", "200", "bmp256 -r200" },
        { "BMP", "color16", "", "200", "bmp16 -r200" },
        { "JPG", "MONO", "", "200", "jpeggray -r200 -dJPEGQ=75" },
        { "JPG", "COLOR", "G3", "200", "jpeg -r200 -dJPEGQ=50" },
        { "jpg", "color", "qf-100", "300", "jpeg -r300 -dJPEGQ=100" },
        { "JPG", "color", "PB", "200", "jpeg -r200 -dJPEGQ=0" },
        { "JPG", "gray", "QF-25", "200", "jpeggray -r200 -dJPEGQ=25" },
        { "JPG", "color", "", "200", "jpeg -r200 -dJPEGQ=75" },
        { "PCX", "12-Bit", "", "200", "pcx256 -r200" },
        { "PCX", "4-Bit", "", "200", "pcx16 -r200" },
        { "PCX", "color", "", "200", "pcx24b -r200" },
        { "PDF", "mono", "G4", "200", "pdfwrite" },
        { "GIF", "白黒", "", "200", "bmpmono -r200" },
        { "GIF", "color", "", "200", "bmp16m -r200" },
        { "XLS", "mono", "G4", "200", "" },
        { "", "mono", "G4", "200", "" },
    };
    // The streamed words name the failing row in the message.
    for (const Case& c : cases)
        EXPECT_EQ(gsDevice(c.format, c.color, c.compression, c.resolution), c.device)
            << c.format.toStdString() << " / " << c.color.toStdString() << " / " << c.compression.toStdString();
}

// Each row converts the two-page sample at 200 dpi into a folder of its own, checks that folder's
// file list and the kind of file written, and at the end checks that no message was shown during
// the whole loop.
TEST_F(GhostscriptTest, EveryDeviceRowWritesItsKindOfFile)
{
    const DeviceRow rows[] = {
        { "TIF", "mono", "G3", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_CCITTFAX3); } },
        { "TIF", "mono", "G3-2D", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_CCITTFAX3, true); } },
        { "TIF", "白黒", "G4", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_CCITTFAX4); } },
        { "TIF", "gray", "PB", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_PACKBITS); } },
        { "TIF-C", "gray", "LZW", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_LZW); } },
        { "TIF", "color", "G4", "tif", [](auto& p, auto&) { expectTiff(p, COMPRESSION_NONE); } },
        { "BMP", "mono", "", "bmp", [](auto&, auto& b) { expectBmp(b, 1); } },
        { "BMP", "4-Bit", "", "bmp", [](auto&, auto& b) { expectBmp(b, 4); } },
        { "BMP", "8-Bit", "", "bmp", [](auto&, auto& b) { expectBmp(b, 8); } },
        { "BMP", "24-Bit", "", "bmp", [](auto&, auto& b) { expectBmp(b, 24); } },
        { "PNG", "mono", "", "png", [](auto&, auto& b) { expectPng(b, 1, 0); } },
        { "PNG", "gray", "", "png", [](auto&, auto& b) { expectPng(b, 8, 0); } },
        { "PNG", "color16", "", "png", [](auto&, auto& b) { expectPng(b, 4, 3); } },
        { "PNG", "color256", "", "png", [](auto&, auto& b) { expectPng(b, 8, 3); } },
        { "PNG", "color", "", "png", [](auto&, auto& b) { expectPng(b, 8, 2); } },
        { "JPG", "gray", "QF-50", "jpg", [](auto&, auto& b) { expectJpeg(b, 1); } },
        { "JPG", "color", "G5", "jpg", [](auto&, auto& b) { expectJpeg(b, 3); } },
        { "PCX", "mono", "", "pcx", [](auto&, auto& b) { expectPcx(b, 1, 1); } },
        { "PCX", "gray", "", "pcx", [](auto&, auto& b) { expectPcx(b, 8, 1); } },
        { "PCX", "color16", "", "pcx", [](auto&, auto& b) { expectPcx(b, 1, 4); } },
        { "PCX", "color256", "", "pcx", [](auto&, auto& b) { expectPcx(b, 8, 1); } },
        { "PCX", "color", "", "pcx", [](auto&, auto& b) { expectPcx(b, 8, 3); } },
        { "PDF", "mono", "", "pdf",
            [](auto& p, auto& b) {
                EXPECT_TRUE(b.startsWith("%PDF"));
                // The PDF has two pages, 595 and 300 points wide; 595 points is the width of A4.
                EXPECT_EQ(pdfPageWidths(p), (QList<int> { 595, 300 }));
            } },
        { "GIF", "mono", "", "gif", [](auto&, auto& b) { expectGif(b); } },
        { "GIF", "color", "", "gif", [](auto&, auto& b) { expectGif(b); } },
    };
    const QString ps = writeFile(QStringLiteral("two.ps"), kTwoPagePs);
    int index = 0;
    for (const DeviceRow& row : rows) {
        SCOPED_TRACE((row.format + u'/' + row.color + u'/' + row.compression).toStdString());
        // Each row in a folder of its own shows that no temporary stays behind.
        const QString folder = path(QStringLiteral("row%1").arg(++index));
        QDir().mkpath(folder);
        const QString output = folder + QStringLiteral("/out.") + row.extension;
        // ASSERT stops the test at the first conversion that fails, so later rows are not checked
        // against a missing file.
        ASSERT_EQ(Gs_Convert(services, ps, output, row.format, row.compression, QStringLiteral("200"), row.color), 0);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("out.") + row.extension });
        row.check(output, readFile(output));
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The wrapper records its arguments and then execs the real gs. The input name has a blank and the
// output folder a percent sign, so each path must reach gs as one argument, and the percent sign
// must be doubled.
TEST_F(GhostscriptTest, GhostscriptReceivesOneArgumentPerSwitch)
{
    // A stand-in that hands its arguments on to the real gs.
    const RecordingProgram wrapper(path(QStringLiteral("bin/gs-wrapper")), "exec /usr/bin/gs \"$@\"\n");
    // Remembering the wrapper's path makes the conversion run it in place of /usr/bin/gs.
    rememberGs(QFile::encodeName(wrapper.path()));
    const QString ps = writeFile(QStringLiteral("in put.ps"), kTwoPagePs);
    // Ghostscript writes a temporary beside the output, in the output's folder.
    QDir().mkpath(path(QStringLiteral("my out%1")));
    const QString output = path(QStringLiteral("my out%1/result.tif"));

    ASSERT_EQ(Gs_Convert(services, ps, output, QStringLiteral("TIF"), QStringLiteral("G4"), QStringLiteral("200"),
                  QStringLiteral("mono")),
        0);
    QStringList arguments = wrapper.arguments();
    ASSERT_EQ(arguments.size(), 12);
    // Of the 12 arguments, index 7 is -sOutputFile. Taking it out moves -c to 7, so the page hook,
    // first at 9, is then at index 8, between -c and -f.
    const QString outputFile = arguments.takeAt(7);
    // gs reads % in an output name as a page-number format, so the literal % of "my out%1" must
    // come through as %%.
    EXPECT_TRUE(outputFile.startsWith("-sOutputFile=" + path(QStringLiteral("my out%%1/.r3817-"))))
        << outputFile.toStdString();
    // The page hook, fixed text, runs before the input.
    const QString pageHook = arguments.takeAt(8);
    EXPECT_TRUE(pageHook.contains(QStringLiteral("/EndPage"))) << pageHook.toStdString();
    const QStringList expected
        = { "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=tiffg4", "-r200", "-dSAFER", "-sPAPERSIZE=a4", "-c", "-f", ps };
    EXPECT_EQ(arguments, expected);
    expectTiff(output, COMPRESSION_CCITTFAX4);
    // Hidden is listed too, so a dot-named temporary left beside the output would show.
    EXPECT_EQ(QDir(path(QStringLiteral("my out%1"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("result.tif") });
}

// Every case must return Err::InvalidCall, show exactly one message, log it after "ERR_No = 5 , ",
// and leave the wrapper unrun. The resolution must be a bare integer from 1 to 4800, the device
// text must be one the table has, and the paper word must carry no switch.
TEST_F(GhostscriptTest, ValuesThatWouldCarrySwitchesAreRefusedBeforeGhostscriptRuns)
{
    // Built without a script, so ran() stays false unless the code under test starts it.
    const RecordingProgram wrapper(path(QStringLiteral("bin/gs-wrapper")));
    rememberGs(QFile::encodeName(wrapper.path()));
    const QString ps = writeFile(QStringLiteral("in.ps"), kTwoPagePs);
    const QString output = path(QStringLiteral("out.tif"));
    struct Case {
        const char* name;
        std::function<int()> run;
        QString shown;
    };
    // The closures capture by value, so the case table can be built before anything runs; this is
    // captured so that services can be reached.
    const auto convert = [&](const QString& format, const QString& resolution) {
        return [=, this] {
            return Gs_Convert(services, ps, output, format, QStringLiteral("G4"), resolution, QStringLiteral("mono"));
        };
    };
    const auto run = [&](const QString& paper, const QString& device) {
        return [=, this] { return Gs_Run(services, ps, output, paper, device); };
    };
    const QString badResolution = QStringLiteral("解像度の設定が正しくありません（1～4800 の整数） : ");
    const QString badDevice = QStringLiteral("Ghostscript のデバイス指定が正しくありません : ");
    const Case cases[] = {
        { "a switch after the number", convert("TIF", "200 -dNOSAFER"), badResolution + "200 -dNOSAFER" },
        { "a switch alone", convert("PNG", "-dNOSAFER"), badResolution + "-dNOSAFER" },
        { "a blank before the number", convert("TIF", " 200"), badResolution + " 200" },
        { "zero", convert("JPG", "0"), badResolution + "0" },
        { "past the bound", convert("TIF", "9600"), badResolution + "9600" },
        { "empty", convert("GIF", ""), badResolution },
        { "a format word the table does not know", convert("XLS", "200"),
            QStringLiteral("出力形式の設定が正しくありません : XLS") },
        { "no format word", convert("", "200"), QStringLiteral("出力形式の設定が正しくありません : ") },
        { "no device", run("a4", ""), badDevice },
        { "a device the table does not have", run("a4", "ps2write"), badDevice + "ps2write" },
        { "a device text with a switch", run("a4", "tiffg4 -r200 -dNOSAFER"), badDevice + "tiffg4 -r200 -dNOSAFER" },
        { "a device name with a switch", run("a4", "pdfwrite -dNOSAFER"), badDevice + "pdfwrite -dNOSAFER" },
        { "a quality past 100", run("a4", "jpeg -r200 -dJPEGQ=500"), badDevice + "jpeg -r200 -dJPEGQ=500" },
        { "a paper with a switch", run("a4 -dNOSAFER", "pdfwrite"),
            QStringLiteral("用紙サイズの指定が正しくありません : a4 -dNOSAFER") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that the size of 1 counts only this case's message; the log is not
        // cleared, and contains() finds each case's line among earlier ones.
        ui.shown.clear();
        EXPECT_EQ(c.run(), Err::InvalidCall);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].text, c.shown);
        EXPECT_TRUE(errorLog().contains(QStringLiteral("ERR_No = 5 , ") + c.shown));
    }
    // Checked once after all cases: no refused value got as far as starting gs or creating the
    // output.
    EXPECT_FALSE(wrapper.ran()) << "Ghostscript never ran";
    EXPECT_FALSE(QFile::exists(output));
}

// "fine" passes because the PDF device text carries no -r switch, so the resolution word does not
// reach gs.
TEST_F(GhostscriptTest, ResolutionOutsideTheRuleDoesNotMatterToAPdf)
{
    const QString output = path(QStringLiteral("out.pdf"));
    EXPECT_EQ(Gs_Convert(services, writeFile(QStringLiteral("in.ps"), kTwoPagePs), output, QStringLiteral("PDF"), {},
                  QStringLiteral("fine"), QStringLiteral("mono")),
        0);
    EXPECT_EQ(pdfPageWidths(output).size(), 2);
}

// Only a positive whole number with no blank is taken from KRV_GS_TIME_LIMIT; anything else,
// including a value past int's range such as 99999999999, gives 600 seconds.
TEST(GsTimeLimit, TakesOnlyAPositiveWholeNumber)
{
    const std::pair<QByteArray, int> cases[] = {
        { "2", 2 },
        { "3600", 3600 },
        { "", 600 },
        { "0", 600 },
        { "-5", 600 },
        { "2.5", 600 },
        { "ten", 600 },
        { " 2", 600 },
        { "99999999999", 600 },
    };
    ScopedEnv env;
    for (const auto& [configured, seconds] : cases) {
        env.set("KRV_GS_TIME_LIMIT", configured);
        EXPECT_EQ(Gs_Time_Limit(), seconds) << configured.toStdString();
    }
}

// The installation's gsTimeLimit is the fallback when the variable is empty or unusable; a default
// SystemConfig falls back to 600.
TEST(GsTimeLimit, TheEnvironmentOverridesTheInstallationsValue)
{
    SystemConfig installed;
    installed.gsTimeLimit = 120;
    const std::pair<QByteArray, int> cases[] = {
        { "30", 30 },
        { "", 120 },
        { "ten", 120 },
    };
    ScopedEnv env;
    for (const auto& [configured, seconds] : cases) {
        env.set("KRV_GS_TIME_LIMIT", configured);
        EXPECT_EQ(Gs_Time_Limit(installed), seconds) << configured.toStdString();
    }
    env.unset("KRV_GS_TIME_LIMIT");
    EXPECT_EQ(Gs_Time_Limit(SystemConfig()), 600);
}

TEST_F(GhostscriptTest, FailedRunIsReportedWithGhostscriptsWordsAndLeavesTheOlderFile)
{
    // The first page is written before the error, and an older result lies there too.
    const QString ps = writeFile(QStringLiteral("bad.ps"),
        "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
        "72 720 moveto (Page one) show showpage\n"
        "nosuchoperator\n");
    const QString output = writeFile(QStringLiteral("bad.tif"), "older result");
    // The first failure message is answered Retry, so gs runs a second time, and the second is
    // answered Ignore.
    ui.answers = { Ui::Retry, Ui::Ignore };

    EXPECT_EQ(Gs_Run(services, ps, output, QStringLiteral("a4"), QStringLiteral("tiffg4 -r200")), Err::ToolFailed);

    EXPECT_EQ(readFile(output), "older result");
    EXPECT_TRUE(QFile::exists(ps));
    ASSERT_EQ(ui.shown.size(), 2) << "the retry runs Ghostscript again";
    EXPECT_EQ(ui.shown[1].kind, QStringLiteral("error"));
    // A Japanese sentence; Ghostscript's words only behind the details.
    EXPECT_TRUE(ui.shown[1].text.contains(
        QStringLiteral("変換できませんでした。元の文書を確かめてから、もう一度実行してください。")));
    EXPECT_FALSE(ui.shown[1].text.contains(QStringLiteral("nosuchoperator")));
    EXPECT_TRUE(ui.shown[1].details.contains(QStringLiteral("Error: /undefined in nosuchoperator")));
    // gs prints its per-page messages on the same output, and these must not go into the details.
    EXPECT_FALSE(ui.shown[1].details.contains(QStringLiteral("Page 1"))) << "page messages are no words of the failure";
    const QString log = errorLog();
    // Each run logs its command line, so two entries show the retry really ran gs again.
    EXPECT_EQ(log.count(QStringLiteral("Gs_Run : /usr/bin/gs -q -dNOPAUSE -dBATCH -sDEVICE=tiffg4 -r200 ")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("ERR_No = 88 , ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error: /undefined in nosuchoperator")));
}

// PDF, TIF and GIF each fail on the same bad input. Each must leave the user's older file and the
// input as the only files in the folder, hidden names included.
TEST_F(GhostscriptTest, FailedConversionOnEveryRoadLeavesTheFolderAsItWas)
{
    const QString ps = writeFile(QStringLiteral("out/bad.ps"),
        "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 720 moveto (Page one) show showpage\nnosuchoperator\n");
    for (const QString& format : { QStringLiteral("PDF"), QStringLiteral("TIF"), QStringLiteral("GIF") }) {
        SCOPED_TRACE(format.toStdString());
        const QString output = writeFile(QStringLiteral("out/older.") + format, "the user's own file");
        ui.answers = { Ui::Ignore, Ui::Ignore };

        EXPECT_NE(Gs_Convert(
                      services, ps, output, format, QStringLiteral("G4"), QStringLiteral("72"), QStringLiteral("mono")),
            0);

        EXPECT_EQ(readFile(output), "the user's own file");
        EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
            (QStringList { QStringLiteral("bad.ps"), QStringLiteral("older.") + format }))
            << "no temporary remains";
        // The older file is removed so that the next format's listing holds only its own.
        QFile::remove(output);
    }
}

// Ghostscript's PDF writer ends with 0 after an I/O error on its output: its
// words are a failure even over a file that looks whole, and a cut file is
// one whatever it says.
TEST_F(GhostscriptTest, WordsOfAnIoErrorOrACutResultAreAFailure)
{
    const QString ps = writeFile(QStringLiteral("in.ps"), kTwoPagePs);
    const struct {
        const char* name;
        QByteArray then; // after the real Ghostscript wrote the output ($OUT)
        QString logged;
    } cases[] = {
        { "an I/O error told", "echo 'GPL Ghostscript: ioerror on closing pdfwrite device'",
            QStringLiteral("ERR_No = 57 , ") },
        { "a cut file", "head -c 2000 \"$OUT\" > \"$OUT.cut\" && mv \"$OUT.cut\" \"$OUT\"",
            QStringLiteral("出力ファイルが壊れています") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script takes the -sOutputFile value into OUT and runs the real gs, passing on any
        // failing status. It then runs the case's step and exits 0, so only the printed words or
        // the damaged file can show the failure.
        const RecordingProgram wrapper(path(QStringLiteral("bin/gs-wrapper")),
            "for a; do case \"$a\" in -sOutputFile=*) OUT=\"${a#-sOutputFile=}\";; esac; done\n"
            "/usr/bin/gs \"$@\" || exit $?\n"
                + c.then + "\nexit 0\n");
        rememberGs(QFile::encodeName(wrapper.path()));
        const QString output = writeFile(QStringLiteral("out.pdf"), "the older result");
        // One Ignore answers the single failure message of each case.
        ui.answers = { Ui::Ignore };

        EXPECT_NE(Gs_Run(services, ps, output, QStringLiteral("a4"), QStringLiteral("pdfwrite")), 0);

        EXPECT_TRUE(wrapper.ran());
        EXPECT_EQ(readFile(output), "the older result");
        EXPECT_TRUE(errorLog().contains(c.logged)) << errorLog().toStdString();
        // Names starting ".r3817-" are those of the temporary beside the output, so an empty list
        // shows it was removed.
        EXPECT_EQ(
            QDir(dir.path()).entryList({ QStringLiteral(".r3817-*") }, QDir::Files | QDir::Hidden), QStringList());
    }
}

// Whether the process has gone (a zombie nobody reaps counts as gone).
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The state letter follows the last ')' of the command name plus one blank; the last one is
    // used because the name may itself hold ')'. An unreadable stat file also counts as gone.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

// The wrapper starts a background sleep 600, writes its pid to bin/child.pid, and then execs gs on
// a job of ten million pages. The test cancels on the second progress count, then expects
// Err::UserInterrupt, the older file untouched, one failure message, ERR_No 18 logged, and the
// sleep child gone along with gs.
TEST_F(GhostscriptTest, CancelStopsGhostscriptWithItsChildrenAndLeavesTheOlderTarget)
{
    // Ghostscript with a child of its own in its process group, which must
    // go with it; the job has pages enough for minutes.
    const RecordingProgram wrapper(path(QStringLiteral("bin/gs-wrapper")),
        "sleep 600 &\necho $! > \"$(dirname \"$0\")/child.pid\"\nexec /usr/bin/gs \"$@\"\n");
    rememberGs(QFile::encodeName(wrapper.path()));
    const QString ps = writeFile(QStringLiteral("long.ps"), "%!PS\n1 1 10000000 { pop showpage } for\n");
    const QString output = writeFile(QStringLiteral("out/long.tif"), "older result");
    QList<int> counts;
    // counts is captured by reference and outlives Gs_Run, which reports each page count through
    // this callback.
    services.pagesDone = [&counts](int pages) { counts << pages; };
    // キャンセル once the window has shown a second, higher count.
    ui.cancelAfterProgress = 2;

    EXPECT_EQ(Gs_Run(services, ps, output, QStringLiteral("a4"), QStringLiteral("tiffg4 -r200")), Err::UserInterrupt);

    EXPECT_EQ(readFile(output), "older result");
    EXPECT_EQ(QDir(path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("long.tif") });
    ASSERT_GE(ui.progressTexts.size(), 2);
    EXPECT_NE(ui.progressTexts[0], ui.progressTexts[1]) << "the count grows";
    EXPECT_FALSE(ui.progressOpen) << "the window closes with the run";
    ASSERT_EQ(ui.shown.size(), 1);
    const ScriptedUi::Shown& told = ui.shown.last();
    EXPECT_EQ(told.kind, QStringLiteral("failure"));
    EXPECT_TRUE(told.text.contains(QStringLiteral("変換を取り消しました"))) << told.text.toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("ERR_No = 18 , ")));
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // The counts must rise in order and start at the first page.
    EXPECT_EQ(counts.first(), 1);

    const qint64 child = readFile(path(QStringLiteral("bin/child.pid"))).trimmed().toLongLong();
    ASSERT_GT(child, 0);
    // Polls up to 500 times at 10 ms, which gives the child about 5 seconds to go.
    for (int turn = 0; turn < 500 && !processGone(child); ++turn)
        QThread::msleep(10);
    EXPECT_TRUE(processGone(child)) << "a process of Ghostscript's group is left";
}

TEST_F(GhostscriptTest, RunWithoutAPageIsAFailure)
{
    // A PostScript file with no showpage yields no page, so gs writes no output; the run must
    // still count as ToolFailed and log the missing file's name.
    const QString ps = writeFile(QStringLiteral("empty.ps"), "%!PS\n");
    const QString output = path(QStringLiteral("empty.tif"));

    EXPECT_EQ(Gs_Run(services, ps, output, QStringLiteral("a4"), QStringLiteral("tiffg4 -r200")), Err::ToolFailed);

    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("出力ファイルが作成されませんでした : ") + output));
}

// Gs_Find returns 1 in every case. It takes the remembered path only when GS.TXT holds, verbatim,
// the name of an existing file; otherwise it falls back to /usr/bin/gs, and a trailing CR LF is
// enough to cause the fallback.
TEST_F(GhostscriptTest, GsFindTakesTheRememberedPathOnlyWhenItNamesAFile)
{
    const QString otherGs = writeFile(QStringLiteral("other/gs"), "#!/bin/sh\n");
    struct Case {
        const char* name;
        QByteArray remembered; // GS.TXT's content; empty: no file
        QString found;
    };
    const Case cases[] = {
        { "no remembered path", {}, QStringLiteral("/usr/bin/gs") },
        { "a path that names nothing", "/nowhere/gs", QStringLiteral("/usr/bin/gs") },
        { "an existing file", QFile::encodeName(otherGs), otherGs },
        { "a path with a line break", QFile::encodeName(otherGs) + "\r\n", QStringLiteral("/usr/bin/gs") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that the "no remembered path" row really has no file.
        QFile::remove(path(QStringLiteral("GS/GS.TXT")));
        if (!c.remembered.isEmpty())
            rememberGs(c.remembered);
        // Starting from "stale" shows that Gs_Find overwrites the path in every case.
        QString gsPath = QStringLiteral("stale");
        EXPECT_EQ(Gs_Find(services, gsPath), 1);
        EXPECT_EQ(gsPath, c.found);
        EXPECT_EQ(readFile(path(QStringLiteral("GS/GS.TXT"))), c.remembered) << "Gs_Find writes nothing";
    }
}
