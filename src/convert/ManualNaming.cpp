#include "convert/ManualNaming.h"

#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/Pickers.h"
#include "common/Services.h"
#include "convert/Refusal.h"
#include "platform/Ui.h"

#include <QFileInfo>

namespace {

// The manual naming: the file dialog proposes `target`, and comes again
// until the name chosen is free or the user lets its file be replaced.
// Cancelling keeps the name proposed, so the job is never abandoned; the
// stored job is never the target. A name chosen without an extension gets
// the proposed one; the format stays the settings' whatever the extension.
// Answers whether the file of the target may be replaced.
bool askTargetName(const Services& services, QString& target, const QString& storedJob)
{
    for (;;) {
        const PathParts proposed = Path_Split(target);
        QString filter = kResultFileFilter;
        QString folder = proposed.drive + proposed.folder;
        QString fileName = proposed.baseName + u'.' + proposed.ext;
        int errorNumber = 0;
        const QString chosen = Pick_File(services, filter, folder, fileName, errorNumber);
        if (!chosen.isEmpty())
            target = Path_Ext(chosen).isEmpty() ? chosen + u'.' + proposed.ext : chosen;
        if (refusedAsOwnTarget(services, storedJob, target))
            continue;
        if (!QFileInfo::exists(target))
            return false;
        if (Msg_Box(services, QStringLiteral("同じファイルが存在します．上書きしますか"), Ui::YesNo | Ui::DefaultNo,
                QStringLiteral("確認"))
            == Ui::Yes)
            return true;
    }
}

} // namespace

bool canAsk(const Services& services)
{
    const Ui* ui = services.ui;
    return ui && ui->canAsk();
}

PendingOutput::Commit nameTarget(
    const Services& services, QString& target, const QString& storedJob, PendingOutput::Commit automatic)
{
    if (!canAsk(services))
        return automatic;
    return askTargetName(services, target, storedJob) ? PendingOutput::Commit::Replace : PendingOutput::Commit::AsNew;
}
