#pragma once

#include "common/Steps.h"

#include <QString>
#include <QStringList>

// Appends every page (directory) of the source TIFF to the target TIFF,
// creating the target when it does not exist. Pages are copied as they are
// stored (compression, resolution, photometric, fill order and the other
// image tags, and the raw strips or tiles), so no image data changes. The
// new target is written beside the old one and takes its name only when
// complete: a failure leaves the old target as it was. The source is left in
// place. Answers 0 or an error number (53 no source or no TIFF module, 57 a
// file that libtiff cannot read or write).
int faxAdd(const QString& target, const QString& source);

// Writes every page of the sources, in order, into the new TIFF `output`
// (BigTIFF when a source is one), copied as faxAdd copies them, each source
// read once. A failure names the file it happened with (or the TIFF module
// that could not be loaded); the sources are left in place.
Steps::Failure faxJoin(const QStringList& sources, const QString& output);
