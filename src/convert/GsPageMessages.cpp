#include "convert/GsPageMessages.h"

#include <algorithm>

namespace {

// Longer than any page message; a line past it is kept as other output.
constexpr qsizetype kLongestMessage = 32;
// Page numbers beyond any real document are no page message.
constexpr int kMostPages = 10000000;

// The N of "Page N"; 0 when the line is something else.
int pageNumber(const QByteArray& line)
{
    static const QByteArray word = "Page ";
    const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
    if (!text.startsWith(word) || text.size() == word.size())
        return 0;
    const QByteArray digits = text.mid(word.size());
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
    }
    bool number = false;
    const int page = digits.toInt(&number);
    return number && page <= kMostPages ? page : 0;
}

} // namespace

void GsPageMessages::feed(const QByteArray& piece)
{
    qsizetype start = 0;
    for (qsizetype end = piece.indexOf('\n'); end >= 0; end = piece.indexOf('\n', start)) {
        const QByteArray whole = pending_ + piece.mid(start, end - start);
        pending_.clear();
        if (inLongLine_)
            other_ += whole + '\n';
        else
            line(whole);
        inLongLine_ = false;
        start = end + 1;
    }
    pending_ += piece.mid(start);
    if (pending_.size() > kLongestMessage) {
        other_ += pending_;
        pending_.clear();
        inLongLine_ = true;
    }
}

void GsPageMessages::line(const QByteArray& text)
{
    const int page = pageNumber(text);
    if (page > 0)
        pages_ = std::max(pages_, page);
    else
        other_ += text + '\n';
}
