#include "convert/GifImage.h"

#include "common/ErrorNumbers.h"

#include <QFile>
#include <QSaveFile>

#include <gd.h>

#include <cerrno>
#include <memory>

namespace {

struct ImageFree {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};
struct BytesFree {
    void operator()(void* bytes) const { gdFree(bytes); }
};

// The error number for the errno a failed file operation left, `otherwise`
// when it left none.
int fileError(int otherwise)
{
    const int number = Err_FromErrno(errno);
    return number != 0 ? number : otherwise;
}

} // namespace

int Bmp_To_Gif(const QString& bmp, const QString& gif)
{
    QFile input(bmp);
    errno = 0;
    if (!input.open(QIODevice::ReadOnly))
        return fileError(Err::FileNotFound);
    QByteArray bmpBytes = input.readAll();
    input.close();

    std::unique_ptr<gdImage, ImageFree> image(gdImageCreateFromBmpPtr(int(bmpBytes.size()), bmpBytes.data()));
    if (!image)
        return Err::ToolFailed;
    if (gdImageTrueColor(image.get())) {
        // Without dithering, rendered text and lines keep clean edges.
        std::unique_ptr<gdImage, ImageFree> palette(gdImageCreatePaletteFromTrueColor(image.get(), 0, gdMaxColors));
        if (!palette)
            return Err::OutOfMemory;
        // The quantiser shifts colours a little (white would come out off-white);
        // matching gives each palette entry the mean true colour of its pixels.
        gdImageColorMatch(image.get(), palette.get());
        image = std::move(palette);
    }

    int gifSize = 0;
    std::unique_ptr<void, BytesFree> gifBytes(gdImageGifPtr(image.get(), &gifSize));
    if (!gifBytes)
        return Err::OutOfMemory;

    QSaveFile output(gif);
    errno = 0;
    if (!output.open(QIODevice::WriteOnly))
        return fileError(Err::DeviceIo);
    if (output.write(static_cast<const char*>(gifBytes.get()), gifSize) != gifSize || !output.commit())
        return fileError(Err::DeviceIo);
    return 0;
}
