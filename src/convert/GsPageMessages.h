#pragma once

#include <QByteArray>

// Ghostscript's page messages ("Page N", one line each, as the page hook of
// Gs_Run prints them and as Ghostscript prints them for a PDF), read from its
// standard output as it comes: pieces may cut a line anywhere.
class GsPageMessages {
public:
    void feed(const QByteArray& piece);
    // The highest page number told so far; 0 before the first.
    int pages() const { return pages_; }
    // What was printed besides the page messages (the tool's own words for
    // the result checks and reports), an unfinished last line included.
    QByteArray otherOutput() const { return other_ + pending_; }

private:
    void line(const QByteArray& text);

    QByteArray pending_; // the start of a line whose end has not come yet
    bool inLongLine_ = false; // the line begun is too long to be a page message
    QByteArray other_;
    int pages_ = 0;
};
