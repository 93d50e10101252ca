// The TIFF module: R3817's work on page images with libtiff.

#include "convert/formats/TiffWork.h"

#include <QFile>

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Answered when a raw read comes back short and libtiff itself reported nothing.
const QString kCut = QStringLiteral("ファイルが途中で切れています");

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

// Answers a null handle when TIFFOpen fails; otherwise TIFFClose runs when the handle leaves
// scope.
Tiff openTiff(const QString& path, const char* mode)
{
    return Tiff(TIFFOpen(QFile::encodeName(path).constData(), mode));
}

// Copies one tag when the page has it; T is the type libtiff hands out.
template <typename T> void copyTag(TIFF* in, TIFF* out, uint32_t tag)
{
    // A tag the page lacks is left unset in the output.
    T value {};
    if (TIFFGetField(in, tag, &value))
        TIFFSetField(out, tag, value);
}

template <typename T> void copyPair(TIFF* in, TIFF* out, uint32_t tag)
{
    T first {};
    T second {};
    if (TIFFGetField(in, tag, &first, &second))
        TIFFSetField(out, tag, first, second);
}

// For tags read as a count plus a data pointer; the data belongs to the input's current directory,
// so it is written to the output at once.
template <typename Count> void copyCounted(TIFF* in, TIFF* out, uint32_t tag)
{
    Count count = 0;
    void* data = nullptr;
    if (TIFFGetField(in, tag, &count, &data))
        TIFFSetField(out, tag, count, data);
}

void copyTags(TIFF* in, TIFF* out)
{
    // Tags are grouped by the type libtiff hands them out as; COMPRESSION is set within this pass,
    // before the codec tags copied further down, which need it.
    for (uint32_t tag : { TIFFTAG_SUBFILETYPE, TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH })
        copyTag<uint32_t>(in, out, tag);
    for (uint32_t tag : { TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_PLANARCONFIG, TIFFTAG_PHOTOMETRIC,
             TIFFTAG_FILLORDER, TIFFTAG_ORIENTATION, TIFFTAG_RESOLUTIONUNIT, TIFFTAG_THRESHHOLDING,
             TIFFTAG_SAMPLEFORMAT, TIFFTAG_MINSAMPLEVALUE, TIFFTAG_MAXSAMPLEVALUE, TIFFTAG_INKSET,
             TIFFTAG_YCBCRPOSITIONING, TIFFTAG_COMPRESSION })
        copyTag<uint16_t>(in, out, tag);
    for (uint32_t tag : { TIFFTAG_XRESOLUTION, TIFFTAG_YRESOLUTION, TIFFTAG_XPOSITION, TIFFTAG_YPOSITION })
        copyTag<float>(in, out, tag);
    for (uint32_t tag :
        { TIFFTAG_REFERENCEBLACKWHITE, TIFFTAG_YCBCRCOEFFICIENTS, TIFFTAG_WHITEPOINT, TIFFTAG_PRIMARYCHROMATICITIES })
        copyTag<float*>(in, out, tag);
    for (uint32_t tag : { TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL, TIFFTAG_PAGENAME,
             TIFFTAG_SOFTWARE, TIFFTAG_DATETIME, TIFFTAG_ARTIST, TIFFTAG_HOSTCOMPUTER, TIFFTAG_COPYRIGHT })
        copyTag<char*>(in, out, tag);
    for (uint32_t tag : { TIFFTAG_PAGENUMBER, TIFFTAG_YCBCRSUBSAMPLING, TIFFTAG_HALFTONEHINTS })
        copyPair<uint16_t>(in, out, tag);
    for (uint32_t tag : { TIFFTAG_ICCPROFILE, TIFFTAG_XMLPACKET, TIFFTAG_PHOTOSHOP })
        copyCounted<uint32_t>(in, out, tag);
    copyCounted<uint16_t>(in, out, TIFFTAG_EXTRASAMPLES);

    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (TIFFGetField(in, TIFFTAG_COLORMAP, &red, &green, &blue))
        TIFFSetField(out, TIFFTAG_COLORMAP, red, green, blue);

    // The tags of the codec; they are known only once the compression is set.
    uint16_t compression = COMPRESSION_NONE;
    // Defaulted, so a page without the tag reads as COMPRESSION_NONE and no codec tag is copied.
    TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_CCITTFAX3:
        copyTag<uint32_t>(in, out, TIFFTAG_GROUP3OPTIONS);
        break;
    case COMPRESSION_CCITTFAX4:
        copyTag<uint32_t>(in, out, TIFFTAG_GROUP4OPTIONS);
        break;
    case COMPRESSION_JPEG:
        copyCounted<uint32_t>(in, out, TIFFTAG_JPEGTABLES);
        break;
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        copyTag<uint16_t>(in, out, TIFFTAG_PREDICTOR);
        break;
    default:
        break;
    }
    // The bad-fax-line tags belong to every CCITT scheme, so they are copied outside the switch.
    if (compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4
        || compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW) {
        copyTag<uint32_t>(in, out, TIFFTAG_BADFAXLINES);
        copyTag<uint16_t>(in, out, TIFFTAG_CLEANFAXDATA);
        copyTag<uint32_t>(in, out, TIFFTAG_CONSECUTIVEBADFAXLINES);
    }
}

// Copies the stored (still compressed) strips or tiles of the current page.
bool copyData(TIFF* in, TIFF* out)
{
    // The piece geometry must be set before the output's pieces are counted, since libtiff derives
    // that count from width, length and tile or strip size.
    const bool tiled = TIFFIsTiled(in);
    if (tiled) {
        copyTag<uint32_t>(in, out, TIFFTAG_TILEWIDTH);
        copyTag<uint32_t>(in, out, TIFFTAG_TILELENGTH);
    } else {
        uint32_t rowsPerStrip = 0;
        // Defaulted, so a page without ROWSPERSTRIP gets libtiff's default, and the output is
        // given that same value explicitly.
        TIFFGetFieldDefaulted(in, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    }
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(in) : TIFFNumberOfStrips(in);
    // Equal counts show the copied tags gave the output the same layout, so the raw pieces line up
    // one to one; for example 1000 rows at 64 rows per strip give 16 strips on both sides.
    if (pieces != (tiled ? TIFFNumberOfTiles(out) : TIFFNumberOfStrips(out)))
        return false;
    uint64_t* byteCounts = nullptr;
    if (!TIFFGetField(in, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &byteCounts))
        return false;
    std::vector<unsigned char> buffer;
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        const auto size = static_cast<tmsize_t>(byteCounts[piece]);
        if (size == 0)
            continue; // an empty piece stays empty
        // One buffer is reused across pieces, resized to each piece's stored byte count.
        buffer.resize(static_cast<size_t>(size));
        const tmsize_t read = tiled ? TIFFReadRawTile(in, piece, buffer.data(), size)
                                    : TIFFReadRawStrip(in, piece, buffer.data(), size);
        // A short read or write fails the whole page, and with it the copy.
        if (read != size)
            return false;
        const tmsize_t written = tiled ? TIFFWriteRawTile(out, piece, buffer.data(), size)
                                       : TIFFWriteRawStrip(out, piece, buffer.data(), size);
        if (written != size)
            return false;
    }
    return true;
}

bool appendPages(TIFF* in, TIFF* out)
{
    // The input already stands on its first directory when opened, so that page is copied before
    // TIFFReadDirectory moves on; each TIFFWriteDirectory closes one output page and starts the
    // next.
    do {
        copyTags(in, out);
        if (!copyData(in, out) || !TIFFWriteDirectory(out))
            return false;
    } while (TIFFReadDirectory(in));
    // Flushed once after the last page; a failing flush fails the copy.
    return TIFFFlush(out) != 0;
}

// libtiff's complaints about the file being checked, the first one kept.
int keepTiffError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    // user is the QString given to the open options; only the first message is kept, cut to 255
    // bytes by vsnprintf.
    auto* first = static_cast<QString*>(user);
    if (first->isEmpty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        *first = QString::fromLocal8Bit(module ? module : "") + QStringLiteral(": ") + QString::fromLocal8Bit(text);
    }
    // A nonzero answer tells libtiff the message is handled, so the global handler is not called
    // as well.
    return 1;
}

// Every directory, and every strip or tile of each, read as stored.
QString tiffDefect(const QString& path)
{
    // Declared before the options and the TIFF, so it outlives both and the handlers can write
    // into it until TIFFClose has run; the TIFF, declared last, is closed first.
    QString error;
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    // Ghostscript's pages carry nothing libtiff warns about: a warning (a
    // tag whose value lies past the end) tells of a cut file too.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepTiffError, &error);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), keepTiffError, &error);
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()), &TIFFClose);
    // When the open fails, the handler's message is the better answer; with none, the file is
    // reported as not being a TIFF.
    if (!tiff)
        return error.isEmpty() ? QStringLiteral("TIFF ファイルではありません") : error;
    std::vector<char> buffer;
    do {
        const bool tiled = TIFFIsTiled(tiff.get());
        const uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
        uint64_t* byteCounts = nullptr;
        // A page with no pieces or no byte counts has no image data to check.
        if (pieces == 0
            || !TIFFGetField(tiff.get(), tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &byteCounts))
            return QStringLiteral("TIFF に画像データがありません");
        // The loop stops at the first piece after which a handler recorded anything, a warning
        // included.
        for (uint32_t piece = 0; piece < pieces && error.isEmpty(); ++piece) {
            const auto size = static_cast<tmsize_t>(byteCounts[piece]);
            // A stored piece of zero bytes counts as damage here, whereas copyData skips it.
            if (size <= 0)
                return QStringLiteral("TIFF の画像データが壊れています");
            buffer.resize(size_t(size));
            const tmsize_t read = tiled ? TIFFReadRawTile(tiff.get(), piece, buffer.data(), size)
                                        : TIFFReadRawStrip(tiff.get(), piece, buffer.data(), size);
            if (read != size)
                return error.isEmpty() ? kCut : error;
        }
        if (!error.isEmpty())
            return error;
    } while (TIFFReadDirectory(tiff.get()));
    // TIFFReadDirectory answers 0 both after the last page and on a bad directory; in the second
    // case its complaint is already in error and is answered here.
    return error;
}

class LibtiffWork : public TiffWork {
public:
    QString defect(const QString& path) override { return tiffDefect(path); }

    qsizetype copyPages(const QStringList& sources, const QString& output, bool append) override
    {
        // Every source is opened before the output, so a source that cannot be opened leaves the
        // output untouched: with three sources and the second missing, the answer is 1 and no
        // output is opened.
        std::vector<Tiff> inputs;
        bool big = false;
        for (qsizetype k = 0; k < sources.size(); ++k) {
            inputs.push_back(openTiff(sources[k], "r"));
            if (!inputs.back())
                return k;
            // A single BigTIFF source makes a new output BigTIFF ("w8"); in append mode the format
            // is the existing file's, whatever the sources are.
            big = big || TIFFIsBigTIFF(inputs.back().get());
        }
        const Tiff out = openTiff(output, append ? "a" : (big ? "w8" : "w"));
        // sources.size() is one past the last index, so the caller can tell a failed output from a
        // failed source.
        if (!out)
            return sources.size();
        for (qsizetype k = 0; k < sources.size(); ++k) {
            // When source k fails here, the pages of the sources before it are already in the
            // output.
            if (!appendPages(inputs[size_t(k)].get(), out.get()))
                return k;
        }
        return -1;
    }
};

} // namespace

extern "C" TiffWork* r3817_tiff_work()
{
    // Built on the first call and kept until the program ends, so the pointer handed out stays
    // valid; extern "C" keeps the name unmangled so kTiffEntry can find it.
    static LibtiffWork work;
    return &work;
}
