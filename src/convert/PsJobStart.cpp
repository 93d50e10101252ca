#include "convert/PsJobStart.h"

#include "convert/PsJob.h"

#include <algorithm>
#include <optional>

namespace {

// Follows the complete lines of the bytes read so far, line by line as they
// arrive, until the header comments end.
class HeaderScan {
public:
    // The header's size once its end is among the complete lines of `bytes`.
    std::optional<qsizetype> end(const QByteArray& bytes)
    {
        qsizetype lineEnd = 0;
        while ((lineEnd = bytes.indexOf('\n', lineStart_)) >= 0) {
            const QByteArrayView line = QByteArrayView(bytes).sliced(lineStart_, lineEnd - lineStart_);
            const qsizetype start = lineStart_;
            lineStart_ = lineEnd + 1;
            if (!opened_) {
                opened_ = line.startsWith("%!");
                continue;
            }
            if (line.startsWith("%%EndComments"))
                return lineStart_;
            if (!line.startsWith('%'))
                return start;
        }
        return std::nullopt;
    }

private:
    qsizetype lineStart_ = 0;
    bool opened_ = false;
};

} // namespace

PsJobStart psJobStart(QIODevice& input)
{
    PsJobStart start;
    QByteArray& bytes = start.bytes;
    HeaderScan scan;
    std::optional<qsizetype> headerEnd;
    while (bytes.size() < kPsJobBlock && !headerEnd) {
        const qsizetype had = bytes.size();
        bytes.resize(kPsJobBlock);
        const qint64 got = input.read(bytes.data() + had, kPsJobBlock - had);
        bytes.truncate(had + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
        headerEnd = scan.end(bytes);
    }
    start.headerSize = headerEnd.value_or(bytes.size());
    return start;
}
