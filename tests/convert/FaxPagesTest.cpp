/*
 * Tests faxAdd(target, source), which appends every page of a source TIFF to a target TIFF and
 * creates the target when it is missing. Pages must arrive as stored: the same compression, fill
 * order, photometric, resolution and raw strip bytes, not just the same image. Helpers write
 * multi-page TIFFs with libtiff from a repeatable pattern. They read back decoded rows and raw
 * strips for comparison.
 */
#include "convert/FaxPages.h"

#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <tiffio.h>

#include <vector>

namespace {

// How a generated page is stored.
struct PageKind {
    const char* name;
    uint16_t compression;
    uint16_t bitsPerSample;
    uint16_t fillOrder;
    float dpi;
};

// Three kinds: G4 with the most significant bit first, G4 with the least significant bit first and
// a different resolution, and 8-bit LZW gray with a horizontal predictor.
const PageKind kFaxPage = { "G4 fax page", COMPRESSION_CCITTFAX4, 1, FILLORDER_MSB2LSB, 200.0f };
const PageKind kReversedFaxPage = { "G4, bits in reverse order", COMPRESSION_CCITTFAX4, 1, FILLORDER_LSB2MSB, 204.0f };
const PageKind kGrayPage = { "LZW gray with predictor", COMPRESSION_LZW, 8, FILLORDER_MSB2LSB, 300.0f };

// Sixty rows in strips of 16 make four strips, the last holding 12; a row is 25 bytes at one bit
// per sample and 200 bytes at eight.
constexpr uint32_t kWidth = 200;
constexpr uint32_t kHeight = 60;
constexpr uint32_t kRowsPerStrip = 16;

// What readTiff finds on one page: the tags compared, the decoded rows and the raw strip bytes.
struct Page {
    uint16_t compression = 0;
    uint16_t fillOrder = 0;
    uint16_t photometric = 0;
    uint16_t resolutionUnit = 0;
    float xResolution = 0;
    float yResolution = 0;
    std::vector<std::vector<unsigned char>> rows; // decoded
    std::vector<std::vector<unsigned char>> strips; // as stored
};

// Builds row y from kind, seed and y alone, so a page can be rebuilt to check it. One-bit rows
// cycle 0xF0, 0x0F, 0x0F in runs of three bytes, shifting every 4 rows: at y 0 and seed 0, bytes 0
// to 2 are 0xF0 and bytes 3 to 8 are 0x0F. Gray bytes are i*7 + y*13 + seed*31, cut to a byte.
std::vector<unsigned char> pattern(const PageKind& kind, int seed, uint32_t y)
{
    std::vector<unsigned char> row(kWidth * kind.bitsPerSample / 8);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<unsigned char>(
            kind.bitsPerSample == 1 ? ((y / 4 + i / 3 + seed) % 3 ? 0x0F : 0xF0) : (i * 7 + y * 13 + seed * 31));
    return row;
}

// Writes one page per kind, each with the next seed so the pages differ; fax pages are
// min-is-white and gray pages min-is-black.
void writeTiff(const QString& path, const std::vector<PageKind>& kinds, int seed)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tiff, nullptr);
    for (const PageKind& kind : kinds) {
        const bool fax = kind.bitsPerSample == 1;
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bitsPerSample);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_FILLORDER, kind.fillOrder);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, kind.compression);
        if (!fax)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kRowsPerStrip);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kind.dpi);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kind.dpi);
        for (uint32_t y = 0; y < kHeight; ++y) {
            std::vector<unsigned char> row = pattern(kind, seed, y);
            // TIFFWriteScanline returns 1 on success.
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
        }
        ASSERT_TRUE(TIFFWriteDirectory(tiff));
        ++seed;
    }
    TIFFClose(tiff);
}

// Returns no pages when the file cannot be opened; otherwise it reads every directory in order,
// with decoded rows through TIFFReadScanline and each strip's bytes raw.
std::vector<Page> readTiff(const QString& path)
{
    std::vector<Page> pages;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return pages;
    do {
        Page page;
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &page.compression);
        // Defaulted, so a page without a fill order tag reads as libtiff's default.
        TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &page.fillOrder);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric);
        TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &page.resolutionUnit);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &page.xResolution);
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &page.yResolution);
        uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        for (uint32_t y = 0; y < height; ++y) {
            std::vector<unsigned char> row(static_cast<size_t>(TIFFScanlineSize(tiff)));
            TIFFReadScanline(tiff, row.data(), y, 0);
            page.rows.push_back(row);
        }
        uint64_t* byteCounts = nullptr;
        TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &byteCounts);
        for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
            std::vector<unsigned char> bytes(byteCounts[strip]);
            TIFFReadRawStrip(tiff, strip, bytes.data(), static_cast<tmsize_t>(bytes.size()));
            page.strips.push_back(bytes);
        }
        pages.push_back(page);
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return pages;
}

// Compares the tags, raw strips and decoded rows; where labels each failure.
void expectSamePage(const Page& joined, const Page& original, const std::string& where)
{
    EXPECT_EQ(joined.compression, original.compression) << where;
    EXPECT_EQ(joined.fillOrder, original.fillOrder) << where;
    EXPECT_EQ(joined.photometric, original.photometric) << where;
    EXPECT_EQ(joined.resolutionUnit, original.resolutionUnit) << where;
    EXPECT_EQ(joined.xResolution, original.xResolution) << where;
    EXPECT_EQ(joined.yResolution, original.yResolution) << where;
    EXPECT_EQ(joined.strips, original.strips) << where;
    EXPECT_EQ(joined.rows, original.rows) << where;
}

class FaxPagesTest : public TestServices {
protected:
    // Lists the files in the test folder, so tests can see that no temporary files remain.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
};

} // namespace

TEST_F(FaxPagesTest, AppendsEverySourcePageKeepingItAsStored)
{
    // Each kind is appended to a fresh two-page fax target, rewritten each round.
    for (const PageKind& kind : { kFaxPage, kReversedFaxPage, kGrayPage }) {
        const QString target = path("target.tif");
        const QString source = path("source.tif");
        writeTiff(target, { kFaxPage, kFaxPage }, 0);
        writeTiff(source, { kind }, 5);
        const std::vector<Page> before = readTiff(target);
        const std::vector<Page> added = readTiff(source);
        ASSERT_EQ(before.size(), 2u);

        ASSERT_EQ(faxAdd(target, source), 0) << kind.name;

        const std::vector<Page> joined = readTiff(target);
        ASSERT_EQ(joined.size(), 3u) << kind.name;
        expectSamePage(joined[0], before[0], kind.name);
        expectSamePage(joined[1], before[1], kind.name);
        expectSamePage(joined[2], added[0], kind.name);
        // Row 7 is also checked against the pattern itself, not only against the source as read
        // back.
        EXPECT_EQ(joined[2].rows[7], pattern(kind, 5, 7)) << kind.name;
        // Only the two inputs remain, with no leftover files.
        EXPECT_EQ(files(), (QStringList { QStringLiteral("source.tif"), QStringLiteral("target.tif") }));
    }
}

TEST_F(FaxPagesTest, MissingTargetIsCreatedFromTheSourcePages)
{
    const QString first = path("1.TIF");
    const QString second = path("2.TIF");
    const QString target = path("job.tif");
    writeTiff(first, { kFaxPage, kReversedFaxPage }, 0);
    writeTiff(second, { kFaxPage }, 9);

    // The first call creates job.tif from both pages of 1.TIF, keeping the reversed bit order, and
    // the second call appends to it.
    ASSERT_EQ(faxAdd(target, first), 0);
    ASSERT_EQ(faxAdd(target, second), 0);

    const std::vector<Page> joined = readTiff(target);
    const std::vector<Page> firstPages = readTiff(first);
    ASSERT_EQ(joined.size(), 3u);
    expectSamePage(joined[0], firstPages[0], "page 1");
    expectSamePage(joined[1], firstPages[1], "page 2");
    expectSamePage(joined[2], readTiff(second)[0], "page 3");
    EXPECT_TRUE(QFile::exists(first));
    // The created target is readable by others.
    EXPECT_TRUE(QFile::permissions(target).testFlag(QFile::ReadOther));
}

TEST_F(FaxPagesTest, FailureKeepsTheOldTarget)
{
    const QString target = path("target.tif");
    writeTiff(target, { kFaxPage }, 0);
    const QByteArray old = readFile(target);
    const QString notTiff = writeFile(QStringLiteral("notes.tif"), "this is no TIFF");

    // A missing source answers 53 and a source that is no TIFF answers 57; either way the target
    // keeps its bytes and no other file appears.
    EXPECT_EQ(faxAdd(target, path("missing.tif")), 53);
    EXPECT_EQ(faxAdd(target, notTiff), 57);
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(files(), (QStringList { QStringLiteral("notes.tif"), QStringLiteral("target.tif") }));

    EXPECT_EQ(faxAdd(notTiff, target), 57); // a target that is no TIFF stays as it is
    EXPECT_EQ(readFile(notTiff), QByteArray("this is no TIFF"));
}
