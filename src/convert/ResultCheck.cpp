/*
 * Tells whether a file a conversion tool wrote is whole before it is committed, and numbers the
 * failure when it is not. Image results are memory-mapped through Bytes and walked by one checker
 * per format. imagesDefect calls that checker image after image until one ends exactly at the
 * file's end, while PDF and TIFF results go to modules loaded on demand. checkedOutcome first
 * scans the tool's messages, then takes toolOutcome, then resultCheck. Write_Failure picks the
 * disk-full or I/O number from the room left on the volume holding the result.
 */
#include "convert/ResultCheck.h"

#include "common/ErrorNumbers.h"
#include "convert/FormatModules.h"
#include "convert/formats/PdfWork.h"
#include "convert/formats/TiffWork.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>

namespace {

// A writer that hits a full disk stops with less room left than one of its
// buffers; a file system with more room than this did not fill.
constexpr qint64 kFullDiskRoom = 64 * 1024;
// "%%EOF" is looked for in the file's last bytes, as PDF readers do.
constexpr qsizetype kPdfTail = 1024;
// The eight-byte PNG signature that every PNG file starts with.
constexpr qsizetype kPngSignatureSize = 8;
// A PCX header is 128 bytes, and the run-length data starts right after it.
constexpr qsizetype kPcxHeaderSize = 128;
// The 256-colour palette: one 0x0C marker byte followed by 256 three-byte entries (1 + 768).
constexpr qsizetype kPcxPaletteSize = 769;

// The mapped bytes of a file, read through bounds-checked accessors.
class Bytes {
public:
    // The file stays open for the object's life, since the mapping lasts only as long as the QFile
    // does. An empty file is left unmapped, and data_ stays null.
    explicit Bytes(const QString& path)
        : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            return;
        size_ = file_.size();
        if (size_ > 0)
            data_ = file_.map(0, size_);
    }

    // An empty file counts as readable without a mapping; a file that failed to open or map does
    // not.
    bool readable() const { return size_ == 0 || data_ != nullptr; }
    qint64 size() const { return size_; }
    // Written as at <= size_ - count so that a huge count cannot overflow at + count; e.g. with
    // size 10, has(8, 2) holds and has(9, 2) does not.
    bool has(qint64 at, qint64 count) const { return at >= 0 && count >= 0 && at <= size_ - count; }
    // Reads one byte with no bounds check of its own; has() is the test to make before it and
    // before le16, le32 and be32, which are built on it.
    unsigned at(qint64 offset) const { return data_[offset]; }
    // The offset of the next byte `value` at or after `from`, -1 when none.
    qint64 find(qint64 from, uchar value) const
    {
        // The search covers the rest of the mapping, and the pointer difference turns the hit back
        // into a file offset.
        const void* found = from < size_ ? std::memchr(data_ + from, value, size_t(size_ - from)) : nullptr;
        return found ? static_cast<const uchar*>(found) - data_ : -1;
    }
    // Little-endian: bytes 0x34 0x12 read as 0x1234.
    unsigned le16(qint64 offset) const { return at(offset) | at(offset + 1) << 8; }
    quint32 le32(qint64 offset) const { return le16(offset) | quint32(le16(offset + 2)) << 16; }
    // Big-endian, as PNG chunk lengths are stored: 00 00 00 0D reads as 13.
    quint32 be32(qint64 offset) const
    {
        return quint32(at(offset)) << 24 | at(offset + 1) << 16 | at(offset + 2) << 8 | at(offset + 3);
    }
    QByteArray text(qint64 offset, qint64 count) const
    {
        // Out-of-range text comes back empty, so comparing it against a signature simply fails
        // rather than reading past the mapping.
        return has(offset, count) ? QByteArray(reinterpret_cast<const char*>(data_ + offset), count) : QByteArray();
    }

private:
    QFile file_;
    qint64 size_ = 0;
    const uchar* data_ = nullptr;
};

// The defect for data that stops before its format says it should; a PDF without %%EOF in its tail
// is reported with it too.
const QString kCut = QStringLiteral("ファイルが途中で切れています");

// Each image checker answers where the image that starts at `at` ends, or a
// defect.
struct ImageEnd {
    // -1 whenever defect is set; otherwise the offset just past the image.
    qint64 end = -1;
    QString defect;
};

ImageEnd cut()
{
    return { -1, kCut };
}

ImageEnd notA(const char* kind)
{
    return { -1, QStringLiteral("%1 ファイルではありません").arg(QString::fromLatin1(kind)) };
}

// The end of the entropy-coded data that starts at `pos`: the first marker
// that is neither a stuffed 0xFF nor a restart marker; -1 when none follows.
qint64 jpegScanEnd(const Bytes& bytes, qint64 pos)
{
    // Restarts the search one byte after each 0xFF that is not a marker, so FF FF D9 is found at
    // its second FF. has(pos, 2) stops the loop at a 0xFF that is the file's last byte.
    for (pos = bytes.find(pos, 0xFF); pos >= 0 && bytes.has(pos, 2); pos = bytes.find(pos + 1, 0xFF)) {
        const unsigned next = bytes.at(pos + 1);
        // 0xFF00 is a stuffed data byte, and 0xFFD0 to 0xFFD7 are restart markers; both belong to
        // the scan data.
        if (next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
            return pos;
    }
    return -1;
}

// Segments from the start marker to the end marker; each scan's data runs
// to the next marker.
ImageEnd jpegImage(const Bytes& bytes, qint64 at)
{
    // A JPEG begins with the start-of-image marker FF D8.
    if (!bytes.has(at, 2) || bytes.at(at) != 0xFF || bytes.at(at + 1) != 0xD8)
        return notA("JPEG");
    const ImageEnd noSize { -1, QStringLiteral("JPEG の画像の大きさがありません") };
    qint64 pos = at + 2;
    bool frame = false;
    for (;;) {
        if (!bytes.has(pos, 2))
            return cut();
        if (bytes.at(pos) != 0xFF)
            return { -1, QStringLiteral("JPEG のマーカーが壊れています") };
        const unsigned marker = bytes.at(pos + 1);
        // An end-of-image marker passes only after a frame header with non-zero height and width
        // has been seen; the image then ends just past the marker.
        if (marker == 0xD9)
            return frame ? ImageEnd { pos + 2, {} } : noSize;
        if (!bytes.has(pos, 4))
            return cut();
        // The big-endian segment length counts its own two bytes but not the marker, hence pos +=
        // 2 + length below: a length of 16 at pos 20 puts the next marker at 38.
        const qint64 length = qint64(bytes.at(pos + 2)) << 8 | bytes.at(pos + 3);
        if (length < 2 || !bytes.has(pos + 2, length))
            return cut();
        // Start-of-frame markers run from C0 to CF, less C4, C8 and CC, which are other segments
        // in that range.
        const bool startOfFrame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Height sits at pos+5 and width at pos+7, after the length and precision bytes. A
            // length of 8 or more keeps both inside the segment already checked.
            if (length < 8 || (bytes.at(pos + 5) << 8 | bytes.at(pos + 6)) == 0
                || (bytes.at(pos + 7) << 8 | bytes.at(pos + 8)) == 0)
                return noSize;
            frame = true;
        }
        pos += 2 + length;
        // After a start-of-scan header, the entropy-coded data has no length of its own, so the
        // next marker is searched for.
        if (marker == 0xDA) {
            pos = jpegScanEnd(bytes, pos);
            if (pos < 0)
                return cut();
        }
    }
}

ImageEnd pngImage(const Bytes& bytes, qint64 at)
{
    if (bytes.text(at, kPngSignatureSize) != QByteArray("\x89PNG\r\n\x1a\n", kPngSignatureSize))
        return notA("PNG");
    qint64 pos = at + kPngSignatureSize;
    bool first = true;
    bool imageData = false;
    for (;;) {
        if (!bytes.has(pos, 8))
            return cut();
        // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC. be32 yields at most
        // 0xFFFFFFFF, which the 64-bit has() test takes without overflow.
        const qint64 length = bytes.be32(pos);
        const QByteArray type = bytes.text(pos + 4, 4);
        if (!bytes.has(pos + 8, length + 4))
            return cut();
        // The first chunk must be IHDR of exactly 13 bytes, with non-zero width (pos+8) and height
        // (pos+12).
        if (first && (type != "IHDR" || length != 13 || bytes.be32(pos + 8) == 0 || bytes.be32(pos + 12) == 0))
            return { -1, QStringLiteral("PNG のヘッダーが壊れています") };
        first = false;
        imageData = imageData || type == "IDAT";
        // Skips the whole chunk: a 13-byte IHDR at pos 8 moves pos to 33.
        pos += 8 + length + 4;
        // The image ends after IEND's CRC, which is where the next image, if any, must start.
        if (type == "IEND")
            break;
    }
    if (!imageData)
        return { -1, QStringLiteral("PNG に画像データがありません") };
    return { pos, {} };
}

ImageEnd bmpImage(const Bytes& bytes, qint64 at)
{
    // The 14-byte file header holds "BM", the declared file size at +2 and the pixel offset at
    // +10; the info header follows with its size first.
    constexpr qint64 kFileHeader = 14;
    if (bytes.text(at, 2) != "BM")
        return notA("BMP");
    // Covers the file header and the info header's own size field.
    if (!bytes.has(at, kFileHeader + 4))
        return cut();
    const qint64 declared = bytes.le32(at + 2);
    const qint64 pixels = bytes.le32(at + 10);
    const qint64 infoSize = bytes.le32(at + kFileHeader);
    if (!bytes.has(at + kFileHeader, infoSize) || infoSize < 12)
        return cut();
    const qint64 info = at + kFileHeader;
    // A 12-byte info header is the core form, with 16-bit width and height and the bit count at
    // +10. Larger headers hold signed 32-bit sizes, the bit count at +14 and the compression at
    // +16.
    const bool core = infoSize == 12;
    const qint64 width = core ? bytes.le16(info + 4) : qint32(bytes.le32(info + 4));
    const qint64 height = core ? bytes.le16(info + 6) : qint32(bytes.le32(info + 8));
    const qint64 bitCount = bytes.le16(info + (core ? 10 : 14));
    const qint64 compression = core ? 0 : bytes.le32(info + 16);
    // Height may be negative for a top-down bitmap, so only zero is refused; width must be
    // positive.
    if (width <= 0 || height == 0 || bitCount == 0)
        return { -1, QStringLiteral("BMP の画像の大きさがありません") };
    // Uncompressed rows are padded to four bytes; a compressed image is as
    // long as its header says.
    const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
    // Example: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes a row, so height 5 with
    // pixel offset 54 ends the pixels at 214. Offsets count from the image start at.
    const qint64 pixelsEnd = compression == 0 ? pixels + rowBytes * (height < 0 ? -height : height) : declared;
    // The image spans whichever is further, the pixels or the declared file size.
    const qint64 end = std::max(pixelsEnd, declared);
    // Pixel data that would start inside the headers is treated as cut.
    if (pixelsEnd < kFileHeader + infoSize || !bytes.has(at, end))
        return cut();
    return { at + end, {} };
}

// Sub-blocks of a GIF, up to their terminating empty block.
qint64 gifSubBlocks(const Bytes& bytes, qint64 pos)
{
    // Each sub-block is a size byte and that many data bytes. A zero size ends the chain, and the
    // result points just past it; the result is -1 when the file ends first.
    while (bytes.has(pos, 1)) {
        const qint64 size = bytes.at(pos);
        if (size == 0)
            return pos + 1;
        pos += 1 + size;
    }
    return -1;
}

ImageEnd gifImage(const Bytes& bytes, qint64 at)
{
    const QByteArray signature = bytes.text(at, 6);
    if (signature != "GIF87a" && signature != "GIF89a")
        return notA("GIF");
    // 13 bytes: the six-byte signature and the seven-byte logical screen descriptor, with width at
    // +6, height at +8 and the packed flags at +10.
    if (!bytes.has(at, 13))
        return cut();
    if (bytes.le16(at + 6) == 0 || bytes.le16(at + 8) == 0)
        return { -1, QStringLiteral("GIF の画像の大きさがありません") };
    const unsigned packed = bytes.at(at + 10);
    // When bit 0x80 is set, a global colour table of 2^(n+1) three-byte entries follows, n being
    // the low three bits: n = 7 gives 3 * 256 = 768 bytes.
    qint64 pos = at + 13 + ((packed & 0x80) ? 3 * (2 << (packed & 0x07)) : 0);
    bool image = false;
    for (;;) {
        if (!bytes.has(pos, 1))
            return cut();
        const unsigned block = bytes.at(pos);
        // 0x3B is the trailer, the last byte of the image.
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            // An extension is its introducer and label byte, then sub-blocks.
            pos = bytes.has(pos, 2) ? gifSubBlocks(bytes, pos + 2) : -1;
        } else if (block == 0x2C) {
            if (!bytes.has(pos, 10))
                return cut();
            const unsigned local = bytes.at(pos + 9);
            // An image descriptor is 10 bytes; its own packed byte at +9 may add a local colour
            // table sized like the global one.
            pos += 10 + ((local & 0x80) ? 3 * (2 << (local & 0x07)) : 0);
            // The byte skipped by pos + 1 is the LZW minimum code size, ahead of the image data
            // sub-blocks.
            pos = bytes.has(pos, 1) ? gifSubBlocks(bytes, pos + 1) : -1;
            image = true;
        } else {
            return { -1, QStringLiteral("GIF のブロックが壊れています") };
        }
        if (pos < 0)
            return cut();
    }
    if (!image)
        return { -1, QStringLiteral("GIF に画像がありません") };
    // The image ends just past the trailer byte.
    return { pos + 1, {} };
}

ImageEnd pcxImage(const Bytes& bytes, qint64 at)
{
    // 0x0A is the PCX manufacturer byte.
    if (!bytes.has(at, 1) || bytes.at(at) != 0x0A)
        return notA("PCX");
    if (!bytes.has(at, kPcxHeaderSize))
        return cut();
    const unsigned version = bytes.at(at + 1);
    const unsigned bitsPerPixel = bytes.at(at + 3);
    // Rows come from the window's Ymin at +6 and Ymax at +10, both inclusive: Ymin 0 and Ymax 479
    // give 480 rows.
    const qint64 rows = qint64(bytes.le16(at + 10)) - bytes.le16(at + 6) + 1;
    const qint64 planes = bytes.at(at + 65);
    const qint64 lineBytes = bytes.le16(at + 66);
    // Byte +2 is the encoding; only run-length coding (1) is accepted, which is what the loop
    // below decodes.
    if (bytes.at(at + 2) != 1 || rows <= 0 || planes == 0 || lineBytes == 0)
        return { -1, QStringLiteral("PCX のヘッダーが壊れています") };
    // Run-length coded: a byte with its two high bits set repeats the next
    // byte as often as its low six bits say.
    const qint64 wanted = rows * planes * lineBytes;
    qint64 decoded = 0;
    qint64 pos = at + kPcxHeaderSize;
    while (decoded < wanted) {
        if (!bytes.has(pos, 1))
            return cut();
        const unsigned code = bytes.at(pos);
        if ((code & 0xC0) == 0xC0) {
            if (!bytes.has(pos, 2))
                return cut();
            // Example: 0xC5 followed by a value yields 5 decoded bytes for the 2 bytes read.
            decoded += code & 0x3F;
            pos += 2;
        } else {
            ++decoded;
            ++pos;
        }
    }
    // A 256-colour image carries its palette behind the pixels.
    if (version == 5 && bitsPerPixel == 8 && planes == 1) {
        // The palette is the 0x0C marker followed by 768 colour bytes, all of which must be in the
        // file.
        if (!bytes.has(pos, kPcxPaletteSize))
            return cut();
        if (bytes.at(pos) != 0x0C)
            return { -1, QStringLiteral("PCX のパレットが壊れています") };
        pos += kPcxPaletteSize;
    }
    return { pos, {} };
}

// A file of images one after the other, each whole, and nothing else.
QString imagesDefect(const QString& path, ImageEnd (*image)(const Bytes&, qint64))
{
    const Bytes bytes(path);
    if (!bytes.readable())
        return QStringLiteral("読み込めません");
    if (bytes.size() == 0)
        return QStringLiteral("ファイルが空です");
    qint64 at = 0;
    // Each image must end exactly where the next begins, so anything after the last complete image
    // is read as another image and fails its signature check.
    while (at < bytes.size()) {
        const ImageEnd found = image(bytes, at);
        if (found.end < 0)
            return found.defect;
        at = found.end;
    }
    // An empty string means every image was whole.
    return {};
}

QString pdfDefect(const QString& path)
{
    const Bytes bytes(path);
    // A file shorter than kPdfTail is searched whole. An empty or unreadable file fails the same
    // way, as cut, before any module is loaded.
    const qint64 tail = std::min<qint64>(bytes.size(), kPdfTail);
    if (!bytes.readable() || !bytes.text(bytes.size() - tail, tail).contains("%%EOF"))
        return kCut;
    // Without its module a PDF cannot be checked, and an unchecked result
    // never passes.
    QString missing;
    PdfWork* pdf = pdfWork(missing);
    return pdf ? pdf->defect(path) : missing;
}

QString tiffDefect(const QString& path)
{
    QString missing;
    TiffWork* tiff = tiffWork(missing);
    return tiff ? tiff->defect(path) : missing;
}

// Why the module that checks a kind of file cannot be had; "" when it can,
// or the kind needs none.
QString checkerMissing(ResultKind kind)
{
    QString missing;
    if (kind == ResultKind::Pdf)
        pdfWork(missing);
    else if (kind == ResultKind::Tiff)
        tiffWork(missing);
    return missing;
}

bool diskFull(const QString& path)
{
    // The volume is that of the folder holding path, so it can be measured even when the file is
    // missing. An invalid volume is never counted as full.
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < kFullDiskRoom;
}

} // namespace

std::optional<ResultKind> resultKindOfDevice(const QString& device)
{
    // Only the first word names the device: "tiffg4 -r200" is matched as "tiffg4", which starts
    // with "tiff".
    const QString name = device.section(u' ', 0, 0);
    // pdfwrite must match in full; the other devices match by prefix, so pnggray and png16m both
    // count as PNG.
    if (name == QStringLiteral("pdfwrite"))
        return ResultKind::Pdf;
    const struct {
        const char* prefix;
        ResultKind kind;
    } byPrefix[] = {
        { "tiff", ResultKind::Tiff },
        { "jpeg", ResultKind::Jpeg },
        { "png", ResultKind::Png },
        { "bmp", ResultKind::Bmp },
        { "pcx", ResultKind::Pcx },
    };
    for (const auto& row : byPrefix) {
        if (name.startsWith(QLatin1String(row.prefix)))
            return row.kind;
    }
    return std::nullopt;
}

QString resultDefect(const QString& path, ResultKind kind)
{
    switch (kind) {
    case ResultKind::Pdf:
        return pdfDefect(path);
    case ResultKind::Tiff:
        return tiffDefect(path);
    case ResultKind::Jpeg:
        return imagesDefect(path, jpegImage);
    case ResultKind::Png:
        return imagesDefect(path, pngImage);
    case ResultKind::Bmp:
        return imagesDefect(path, bmpImage);
    case ResultKind::Gif:
        return imagesDefect(path, gifImage);
    case ResultKind::Pcx:
        return imagesDefect(path, pcxImage);
    }
    // Reached only with a value outside the enumeration, which yields no defect.
    return {};
}

bool toolReportsIoError(const QByteArray& messages)
{
    // Lower-casing lets "Error: /ioerror" and "No space left on device" match the lower-case
    // phrases below.
    const QByteArray text = messages.toLower();
    for (const char* words : { "ioerror", "on closing pdfwrite device", "write error", "error writing",
             "failed to write", "no space left on device", "disk quota exceeded", "input/output error" }) {
        if (text.contains(words))
            return true;
    }
    return false;
}

ToolOutcome Write_Failure(const QString& path, const QString& words)
{
    // The room left on the result's volume decides the number.
    const int number = diskFull(path) ? Err::DiskFull : Err::DeviceIo;
    ToolOutcome failure = toolFailure(words);
    failure.number = number;
    // The description is the numbered error's text followed by the tool's words.
    failure.description = errDescription(number) + QStringLiteral(" : ") + failure.description;
    return failure;
}

ToolOutcome writerFailure(const QString& path, const QString& words)
{
    // The words are converted to local 8-bit text so that the same byte search used on tool output
    // applies.
    return toolReportsIoError(words.toLocal8Bit()) ? Write_Failure(path, words) : toolFailure(words);
}

ToolOutcome resultCheck(const QString& path, ResultKind kind)
{
    // Nothing written is what the commit refuses, naming the target; on a
    // full disk it is the disk's fault.
    if (QFileInfo(path).size() == 0)
        return diskFull(path) ? Write_Failure(path, QStringLiteral("出力ファイルが作成されませんでした"))
                              : ToolOutcome {};
    // The file may be whole: it cannot be told, and it is not committed.
    if (const QString missing = checkerMissing(kind); !missing.isEmpty())
        return toolFailure(missing + QStringLiteral(" : ") + path);
    // Reached only for a non-empty file whose checker is available.
    const QString defect = resultDefect(path, kind);
    if (defect.isEmpty())
        return {};
    const QString words = QStringLiteral("出力ファイルが壊れています（") + defect + QStringLiteral("） : ") + path;
    // A cut file on a full disk is numbered as a disk failure rather than as a failed tool.
    return diskFull(path) ? Write_Failure(path, words) : toolFailure(words);
}

ToolOutcome checkedOutcome(const ProgramRun& run, const QString& path, ResultKind kind)
{
    // The newline keeps a phrase from being matched across the end of one stream and the start of
    // the other.
    const QByteArray messages = run.standardError + '\n' + run.standardOutput;
    // Checked before the exit status, since a writer may exit with 0 after a failed write.
    if (toolReportsIoError(messages))
        return Write_Failure(path, QString::fromLocal8Bit(messages));
    const ToolOutcome ended = toolOutcome(run, path);
    // A failed run is returned as it is; the file is checked only after a run that ended well.
    return ended.number != 0 ? ended : resultCheck(path, kind);
}
