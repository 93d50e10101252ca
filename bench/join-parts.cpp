// Joins the numbered partial results named on the command line into the
// target, in order, as the last job of a print does: bench/run.py times the
// whole process against the bare tools.
//   r3817-join-parts TARGET PART...   (PDF or TIFF by the target's extension)

#include "common/Paths.h"
#include "common/Services.h"
#include "platform/HeadlessUi.h"
#include "startup/PartialResults.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: r3817-join-parts TARGET PART...\n");
        return 2;
    }
    HeadlessUi ui;
    Services services;
    services.ui = &ui;
    const QString target = arguments.first();
    const bool pdf = Path_Ext(target, 1) == QStringLiteral("PDF");
    return joinParts(services, arguments.mid(1), target, pdf) == 0 ? 0 : 1;
}
