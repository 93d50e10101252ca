#include "convert/gif/GifModule.h"

#include <gd.h>

#include <memory>

namespace {

struct ImageFree {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};

} // namespace

extern "C" int r3817_bmp_to_gif(const char* bmp, int bmpSize, void** gif, int* gifSize)
{
    std::unique_ptr<gdImage, ImageFree> image(gdImageCreateFromBmpPtr(bmpSize, const_cast<char*>(bmp)));
    if (!image)
        return NotABmp;
    if (gdImageTrueColor(image.get())) {
        // Without dithering, rendered text and lines keep clean edges.
        std::unique_ptr<gdImage, ImageFree> palette(gdImageCreatePaletteFromTrueColor(image.get(), 0, gdMaxColors));
        if (!palette)
            return NoMemory;
        // The quantiser shifts colours a little (white would come out off-white);
        // matching gives each palette entry the mean true colour of its pixels.
        gdImageColorMatch(image.get(), palette.get());
        image = std::move(palette);
    }
    // A GIF of 8 bits per pixel whatever the page holds: the palette is
    // filled up to its 256 entries.
    while (gdImageColorsTotal(image.get()) < gdMaxColors)
        if (gdImageColorAllocate(image.get(), 0, 0, 0) < 0)
            return NoMemory;
    *gif = gdImageGifPtr(image.get(), gifSize);
    return *gif ? GifWritten : NoMemory;
}

extern "C" void r3817_free_gif(void* gif)
{
    gdFree(gif);
}
