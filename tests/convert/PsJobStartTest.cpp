/*
 * Tests psJobStart, which reads the front of a PostScript print job from a QIODevice and separates
 * its header. The header is the first line plus the comment lines after it, up to and including
 * %%EndComments or up to the first line of code, and is capped at kPsJobBlock bytes. A
 * parameterized test feeds each job once from a QBuffer and once from a TrickleDevice that hands
 * out three bytes per read. It expects the same header both ways, with the bytes read being a
 * prefix of the job and no longer than kPsJobBlock. A separate test checks that reading stops once
 * the header is complete.
 */
#include "convert/PsJobStart.h"

#include "convert/PsJob.h"
#include "support/TrickleDevice.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

struct StartCase {
    const char* what;
    QByteArray job;
    QByteArray header;
};

class PsJobStartTest : public ::testing::TestWithParam<StartCase> { };

// However the job arrives, whole or a few bytes at a time, the header is the
// same, and what was read is the front of the job.
TEST_P(PsJobStartTest, FindsTheSameHeaderHoweverTheJobArrives)
{
    const StartCase& c = GetParam();
    QBuffer whole;
    whole.setData(c.job);
    whole.open(QIODevice::ReadOnly);
    TrickleDevice trickle(c.job, 3);
    // Both devices go through the same checks, so a header split across many small reads must come
    // out the same as one read in a single call.
    for (QIODevice* input : std::initializer_list<QIODevice*> { &whole, &trickle }) {
        const PsJobStart start = psJobStart(*input);
        EXPECT_EQ(start.header(), c.header) << c.what;
        EXPECT_TRUE(c.job.startsWith(start.bytes)) << c.what;
        EXPECT_LE(start.bytes.size(), kPsJobBlock) << c.what;
    }
}

const QByteArray kBody = "/Helvetica findfont 20 scalefont setfont\nshowpage\n";

INSTANTIATE_TEST_SUITE_P(Headers, PsJobStartTest,
    ::testing::Values(
        StartCase { "ended by %%EndComments", "%!PS-Adobe-3.0\n%%Title: (a)\n%%EndComments\n%%Page: 1\n" + kBody,
            "%!PS-Adobe-3.0\n%%Title: (a)\n%%EndComments\n" },
        StartCase { "ended by the first line of code", "%!PS\n%%Title: (a)\n" + kBody, "%!PS\n%%Title: (a)\n" },
        StartCase { "the first line is not looked at", "%!PS\n" + kBody, "%!PS\n" },
        StartCase { "printer-language lines before the %! line",
            "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n%!PS-Adobe-3.0\r\n%%Title: (a)\r\n"
            "%%EndComments\r\n"
                + kBody,
            "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n%!PS-Adobe-3.0\r\n%%Title: (a)\r\n"
            "%%EndComments\r\n" },
        StartCase {
            "comments up to the end of input", "%!PS\n%%Title: (a)\n%%Pages: 1", "%!PS\n%%Title: (a)\n%%Pages: 1" },
        StartCase { "comments longer than a block", "%!PS\n" + QByteArray(70000, '%') + "\n" + kBody,
            ("%!PS\n" + QByteArray(70000, '%')).left(kPsJobBlock) },
        StartCase { "nothing", "", "" }));

// A pipe that has delivered the header is not waited on for more.
TEST(PsJobStart, StopsReadingAtTheEndOfTheHeader)
{
    const QByteArray header = "%!PS-Adobe-3.0\n%%Title: (a)\n%%EndComments\n";
    // The header is 42 bytes followed by 100000 filler bytes; bytes staying under 45 shows that no
    // read past the one completing the header was taken.
    TrickleDevice input(header + QByteArray(100000, 'x'), 3);
    const PsJobStart start = psJobStart(input);
    EXPECT_EQ(start.header(), header);
    EXPECT_LT(start.bytes.size(), header.size() + 3);
}

} // namespace
