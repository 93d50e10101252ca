/*
 * Combines TIFF files page by page without decoding them. For each page the tags are copied, then
 * the stored strips or tiles are copied raw, then a directory is written. Fax_Join builds a new
 * file from several sources in order. Fax_Add appends one source to a target by writing into a
 * temporary copy beside it and renaming that copy over the target. libtiff handles sit in
 * unique_ptrs that close them, so every early return closes each open file.
 */
#include "common/FaxPages.h"

#include "common/ErrorNumbers.h"
#include "common/NewFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <tiffio.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

Tiff openTiff(const QString& path, const char* mode)
{
    return Tiff(TIFFOpen(QFile::encodeName(path).constData(), mode));
}

// errno is mapped to an error number, falling back to the given number when errno is 0. Callers
// clear errno first so that an older value is not reported.
int fileError(int fallback)
{
    const int number = Err_FromErrno(errno);
    return number ? number : fallback;
}

// Copies one tag when the page has it; T is the type libtiff hands out.
template <typename T> void copyTag(TIFF* in, TIFF* out, uint32_t tag)
{
    // T must be the exact type libtiff uses for the tag, because TIFFGetField and TIFFSetField
    // pass their values through variadic arguments.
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

template <typename Count> void copyCounted(TIFF* in, TIFF* out, uint32_t tag)
{
    // Counted tags come as a count and a pointer. The count type, uint16_t or uint32_t, depends on
    // the tag.
    Count count = 0;
    void* data = nullptr;
    if (TIFFGetField(in, tag, &count, &data))
        TIFFSetField(out, tag, count, data);
}

void copyTags(TIFF* in, TIFF* out)
{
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
    // COMPRESSION was already set on the output by the uint16_t loop above, so the codec's own
    // tags are accepted here. A page without the tag reads as uncompressed.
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
    const bool tiled = TIFFIsTiled(in);
    if (tiled) {
        copyTag<uint32_t>(in, out, TIFFTAG_TILEWIDTH);
        copyTag<uint32_t>(in, out, TIFFTAG_TILELENGTH);
    } else {
        uint32_t rowsPerStrip = 0;
        // Strips keep the input's rows per strip, so the output is cut into the same number of
        // strips and each raw strip lands at the same index.
        TIFFGetFieldDefaulted(in, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    }
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(in) : TIFFNumberOfStrips(in);
    // A layout that still differed would put raw data under the wrong index, so the page is
    // refused.
    if (pieces != (tiled ? TIFFNumberOfTiles(out) : TIFFNumberOfStrips(out)))
        return false;
    uint64_t* byteCounts = nullptr;
    if (!TIFFGetField(in, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &byteCounts))
        return false;
    std::vector<unsigned char> buffer;
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        // Each piece's byte count sizes the buffer, which is reused across pieces. For example,
        // strips of 4000, 0 and 2500 bytes copy the first and third and skip the second.
        const auto size = static_cast<tmsize_t>(byteCounts[piece]);
        if (size == 0)
            continue; // an empty piece stays empty
        buffer.resize(static_cast<size_t>(size));
        const tmsize_t read = tiled ? TIFFReadRawTile(in, piece, buffer.data(), size)
                                    : TIFFReadRawStrip(in, piece, buffer.data(), size);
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
    // The input stands on its first page when opened. Each pass writes one page, and
    // TIFFReadDirectory answers false after the last page, ending the loop.
    do {
        copyTags(in, out);
        if (!copyData(in, out) || !TIFFWriteDirectory(out))
            return false;
    } while (TIFFReadDirectory(in));
    return TIFFFlush(out) != 0;
}

Steps::Failure failureWith(int number, const QString& path)
{
    return { number, Err_Description(number) + QStringLiteral(" : ") + path };
}

bool copyFile(const QString& from, QFile& to)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        // Data is read in 1 MiB blocks; an empty block before the end means the read failed.
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return to.flush();
}

} // namespace

Steps::Failure Fax_Join(const QStringList& sources, const QString& output)
{
    std::vector<Tiff> inputs;
    bool big = false;
    for (const QString& source : sources) {
        // Every source is checked and opened before the output is created, so a missing or
        // unreadable source leaves no output file behind.
        if (!QFileInfo(source).isFile())
            return failureWith(Err::FileNotFound, source);
        inputs.push_back(openTiff(source, "r"));
        if (!inputs.back())
            return failureWith(Err::DeviceIo, source);
        // One BigTIFF source makes the whole output BigTIFF ("w8"), because its pages may need
        // offsets beyond the classic format's 32-bit range.
        big = big || TIFFIsBigTIFF(inputs.back().get());
    }
    const Tiff out = openTiff(output, big ? "w8" : "w");
    if (!out)
        return failureWith(Err::DeviceIo, output);
    for (qsizetype k = 0; k < sources.size(); ++k) {
        if (!appendPages(inputs[static_cast<size_t>(k)].get(), out.get()))
            return failureWith(Err::DeviceIo, sources[k]);
    }
    return {};
}

int Fax_Add(const QString& target, const QString& source)
{
    if (!QFileInfo(source).isFile())
        return Err::FileNotFound;
    const Tiff in = openTiff(source, "r");
    if (!in)
        return Err::DeviceIo;

    const QFileInfo targetInfo(target);
    const bool appending = targetInfo.exists();
    // The work file sits beside the target with a random suffix, so the final rename stays within
    // one directory and swaps the new file in at once.
    QTemporaryFile work(targetInfo.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!work.open())
        return fileError(Err::PathNotFound);
    // The old pages are kept byte for byte; the new ones are appended to a copy.
    if (appending && !copyFile(target, work))
        return fileError(Err::DeviceIo);
    // The work file is closed so that libtiff can reopen it by name. The copied pages are kept,
    // and "a" appends after them.
    work.close();
    {
        const char* mode = appending ? "a" : (TIFFIsBigTIFF(in.get()) ? "w8" : "w");
        // The inner scope closes the output before permissions are set and the file is renamed.
        const Tiff out = openTiff(work.fileName(), mode);
        if (!out || !appendPages(in.get(), out.get()))
            return Err::DeviceIo;
    }
    // An appended target keeps its permissions. A new one gets what Place_Permissions gives for
    // owner read-write with group and others read.
    const QFile::Permissions permissions = appending
        ? targetInfo.permissions()
        : Place_Permissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(work.fileName(), permissions);
    errno = 0;
    if (std::rename(QFile::encodeName(work.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fileError(Err::DeviceIo);
    // After the rename the work name no longer exists, so auto-removal is switched off. On the
    // earlier returns after it was opened, QTemporaryFile deletes the work file.
    work.setAutoRemove(false);
    return 0;
}
