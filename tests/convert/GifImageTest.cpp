/*
 * Tests bmpToGif, which turns a BMP into a GIF with a 256-entry palette. Each test builds a 24-bit
 * BMP in memory, converts it, and reads the GIF back through gd. Before decoding, readGif checks
 * the header for a full global colour table and an 8-bit code size. Failing steps are checked by
 * the ToolOutcome's number and description and by the absence of the GIF.
 */
#include "convert/GifImage.h"

#include "common/ErrorNumbers.h"
#include "support/TestServices.h"

#include <QFile>

#include <gd.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using Rgb = std::tuple<int, int, int>;

// Writes the low byte first; 54 with size 4 becomes 36 00 00 00.
void appendLe(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A 24-bit BMP, as Ghostscript's bmp16m writes it, of the colours `pixel`
// gives (x, y from the top left).
QByteArray colourBmp(int width, int height, const std::function<Rgb(int x, int y)>& pixel)
{
    // Rows are stored bottom-up, blue-green-red, padded to 4 bytes.
    const int rowSize = (3 * width + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const auto [red, green, blue] = pixel(x, y);
            row += char(blue);
            row += char(green);
            row += char(red);
        }
        // The pixel bytes never exceed rowSize, so leftJustified only pads with zeros and never
        // cuts.
        pixels += row.leftJustified(rowSize, '\0');
    }
    QByteArray bmp = "BM";
    // The pixel data starts at offset 54, after the 14-byte file header and the 40-byte info
    // header.
    appendLe(bmp, 54 + pixels.size(), 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 54, 4);
    appendLe(bmp, 40, 4); // BITMAPINFOHEADER
    appendLe(bmp, width, 4);
    // A positive height marks the rows as bottom-up.
    appendLe(bmp, height, 4);
    appendLe(bmp, 1, 2);
    appendLe(bmp, 24, 2);
    appendLe(bmp, 0, 4);
    appendLe(bmp, pixels.size(), 4);
    // 2835 pixels per metre is 72 dpi (2835 × 0.0254 ≈ 72).
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 0, 4);
    return bmp + pixels;
}

// Red, green on the top row; blue, white below.
QByteArray fourColourBmp()
{
    // Indexed [y][x], so each row of the array is one row of the image.
    static const Rgb colours[2][2] = { { { 255, 0, 0 }, { 0, 255, 0 } }, { { 0, 0, 255 }, { 255, 255, 255 } } };
    return colourBmp(2, 2, [](int x, int y) { return colours[y][x]; });
}

struct ImageFree {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};

using Image = std::unique_ptr<gdImage, ImageFree>;

// The GIF read back, after checking that it is one of 8 bits per pixel: a
// global colour table of 256 entries and 8-bit codes.
Image readGif(QByteArray bytes)
{
    EXPECT_TRUE(bytes.startsWith("GIF8"));
    const auto packed = uchar(bytes.at(10));
    EXPECT_NE(packed & 0x80, 0) << "global colour table";
    EXPECT_EQ((packed & 0x07) + 1, 8) << "bits per pixel";
    // The 6-byte signature and the 7-byte screen descriptor come before the 768-byte table. The
    // image descriptor's ',' is expected right after the table, and the code size 10 bytes later,
    // at 791.
    const qsizetype imageStart = 13 + 3 * 256;
    EXPECT_EQ(bytes.at(imageStart), ',');
    EXPECT_EQ(bytes.at(imageStart + 10), 8) << "code size";
    Image image(gdImageCreateFromGifPtr(int(bytes.size()), bytes.data()));
    // A null image is returned as it is, so the caller's ASSERT_TRUE reports the failed decode.
    if (image) {
        EXPECT_FALSE(gdImageTrueColor(image.get()));
    }
    return image;
}

Rgb colourAt(const Image& image, int x, int y)
{
    // The image is palette-based, so the pixel value is a palette index looked up for its colour.
    const int index = gdImageGetPixel(image.get(), x, y);
    return { gdImageRed(image.get(), index), gdImageGreen(image.get(), index), gdImageBlue(image.get(), index) };
}

using GifImageTest = TestServices;

} // namespace

TEST_F(GifImageTest, AColourBmpBecomesAGifOf8BitsPerPixel)
{
    const QString gif = path(QStringLiteral("out.gif"));
    ASSERT_EQ(bmpToGif(writeFile(QStringLiteral("in.bmp"), fourColourBmp()), gif).number, 0);
    const Image image = readGif(readFile(gif));
    ASSERT_TRUE(image);
    EXPECT_EQ(colourAt(image, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(colourAt(image, 1, 0), Rgb(0, 255, 0));
    EXPECT_EQ(colourAt(image, 0, 1), Rgb(0, 0, 255));
    EXPECT_EQ(colourAt(image, 1, 1), Rgb(255, 255, 255));
}

TEST_F(GifImageTest, MoreColoursThanAPaletteHoldsAreReduced)
{
    // 64 x 64 pixels, every one of its own colour.
    const QByteArray bmp = colourBmp(64, 64, [](int x, int y) { return Rgb(4 * x, 4 * y, (x + y) % 256); });
    const QString gif = path(QStringLiteral("out.gif"));
    ASSERT_EQ(bmpToGif(writeFile(QStringLiteral("in.bmp"), bmp), gif).number, 0);
    const Image image = readGif(readFile(gif));
    ASSERT_TRUE(image);
    EXPECT_EQ(gdImageSX(image.get()), 64);
    EXPECT_EQ(gdImageSY(image.get()), 64);
    // Each pixel keeps a colour near its own.
    for (const auto& [x, y] : { std::pair(0, 0), std::pair(63, 0), std::pair(0, 63), std::pair(63, 63) }) {
        const auto [red, green, blue] = colourAt(image, x, y);
        const auto [wantRed, wantGreen, wantBlue] = Rgb(4 * x, 4 * y, (x + y) % 256);
        // The summed difference per corner may be at most 48; at (63, 63) the wanted colour is
        // (252, 252, 126).
        EXPECT_LE(std::abs(red - wantRed) + std::abs(green - wantGreen) + std::abs(blue - wantBlue), 48)
            << x << "," << y;
    }
}

// The three cases are a missing input, an input that is not an image, and an output in a folder
// that does not exist. Each description carries its code in quotes, the file's path, a full stop
// and the load or save wording; no case may leave a GIF behind.
TEST_F(GifImageTest, AFailedStepNamesItsFileAndWritesNoGif)
{
    const QString gif = path(QStringLiteral("out.gif"));
    const QString missing = path(QStringLiteral("missing.bmp"));
    const QString text = writeFile(QStringLiteral("text.bmp"), "not an image");
    const QString bmp = writeFile(QStringLiteral("in.bmp"), fourColourBmp());
    const QString noFolder = path(QStringLiteral("no folder/out.gif"));
    const QString load = QStringLiteral("のﾛｰﾄﾞ中にｴﾗｰ発生");
    const QString save = QStringLiteral("のSave中にｴﾗｰ発生");
    struct Case {
        QString bmp;
        QString gif;
        int number;
        QString description;
    };
    const Case cases[] = {
        { missing, gif, Err::FileNotFound, QStringLiteral("LEAD ｴﾗｰ: '53' - ﾌｧｲﾙ '") + missing + u'.' + load },
        { text, gif, Err::ToolFailed, QStringLiteral("LEAD ｴﾗｰ: '88' - ﾌｧｲﾙ '") + text + u'.' + load },
        { bmp, noFolder, Err::FileNotFound, QStringLiteral("LEAD ｴﾗｰ: '53' - ﾌｧｲﾙ '") + noFolder + u'.' + save },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bmp.toStdString());
        const ToolOutcome outcome = bmpToGif(c.bmp, c.gif);
        EXPECT_EQ(outcome.number, c.number);
        EXPECT_EQ(outcome.description, c.description);
        EXPECT_FALSE(QFile::exists(c.gif));
    }
}
