#pragma once

#include <QString>
#include <QStringList>

// What R3817 does with TIFF files through libtiff, kept in a module of its
// own, so that only a job that checks or joins page images loads libtiff and
// the codec libraries it brings.

class TiffWork {
public:
    virtual ~TiffWork() = default;

    // What keeps the file from reading through every directory and all their
    // image data as stored, libtiff's first complaint included; "" when
    // nothing does.
    virtual QString defect(const QString& path) = 0;
    // Copies every page of the sources, in order and as stored (tags and the
    // raw strips or tiles), into `output`: after the pages it has when
    // `append`, else into a new file (BigTIFF when a source is one). Answers
    // -1 when every page is written, the index of the source that could not
    // be opened or copied, or the number of sources when the output could
    // not be opened.
    virtual qsizetype copyPages(const QStringList& sources, const QString& output, bool append) = 0;
};

inline constexpr char kTiffModule[] = "r3817-tiff.so";
inline constexpr char kTiffEntry[] = "r3817_tiff_work";
// The module's entry: its TiffWork, which lives as long as the program.
using TiffWorkFunction = TiffWork* (*)();
