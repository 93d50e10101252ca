#include "convert/GifImage.h"

#include "common/ErrorNumbers.h"
#include "support/TestRuntime.h"

#include <QFile>

#include <gd.h>

#include <memory>

namespace {

void appendLe(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// A 24-bit BMP of 2 x 2 pixels: red, green on the top row; blue, white below.
QByteArray colourBmp()
{
    // Rows are stored bottom-up, blue-green-red, padded to 4 bytes.
    const QByteArray pixels = QByteArray("\xff\x00\x00"
                                         "\xff\xff\xff"
                                         "\x00\x00",
                                  8)
        + QByteArray("\x00\x00\xff"
                     "\x00\xff\x00"
                     "\x00\x00",
            8);
    QByteArray bmp = "BM";
    appendLe(bmp, 54 + pixels.size(), 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 54, 4);
    appendLe(bmp, 40, 4); // BITMAPINFOHEADER
    appendLe(bmp, 2, 4);
    appendLe(bmp, 2, 4);
    appendLe(bmp, 1, 2);
    appendLe(bmp, 24, 2);
    appendLe(bmp, 0, 4);
    appendLe(bmp, pixels.size(), 4);
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 0, 4);
    return bmp + pixels;
}

using GifImageTest = TestRuntime;

struct ImageFree {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};

} // namespace

TEST_F(GifImageTest, BmpToGifKeepsTheColoursInAPalette)
{
    const QString gif = path(QStringLiteral("out.gif"));
    ASSERT_EQ(Bmp_To_Gif(writeFile(QStringLiteral("in.bmp"), colourBmp()), gif).number, 0);

    QByteArray bytes = readFile(gif);
    EXPECT_TRUE(bytes.startsWith("GIF8"));
    std::unique_ptr<gdImage, ImageFree> image(gdImageCreateFromGifPtr(int(bytes.size()), bytes.data()));
    ASSERT_TRUE(image);
    EXPECT_FALSE(gdImageTrueColor(image.get()));
    const auto rgb = [&image](int x, int y) {
        const int index = gdImageGetPixel(image.get(), x, y);
        return std::tuple(
            gdImageRed(image.get(), index), gdImageGreen(image.get(), index), gdImageBlue(image.get(), index));
    };
    EXPECT_EQ(rgb(0, 0), std::tuple(255, 0, 0));
    EXPECT_EQ(rgb(1, 0), std::tuple(0, 255, 0));
    EXPECT_EQ(rgb(0, 1), std::tuple(0, 0, 255));
    EXPECT_EQ(rgb(1, 1), std::tuple(255, 255, 255));
}

TEST_F(GifImageTest, BmpToGifFailuresWriteNoGif)
{
    const QString gif = path(QStringLiteral("out.gif"));
    EXPECT_EQ(Bmp_To_Gif(path(QStringLiteral("missing.bmp")), gif).number, Err::FileNotFound);
    EXPECT_EQ(Bmp_To_Gif(writeFile(QStringLiteral("text.bmp"), "not an image"), gif).number, Err::ToolFailed);
    EXPECT_FALSE(QFile::exists(gif));
}
