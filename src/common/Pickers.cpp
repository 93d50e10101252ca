/*
 * Wraps the Ui port's folder and file dialogs and fills the defaults that the caller sees through
 * its reference arguments. Turns short filter notations into description|pattern pairs, and those
 * pairs into dialog entries. Without a Ui both dialogs answer "".
 */
#include "common/Pickers.h"

#include "common/Paths.h"
#include "common/Services.h"
#include "common/SpecialFolder.h"
#include "platform/Ui.h"

QString Browse_Folder(const Services& services, QString& startFolder)
{
    // The default is written before the Ui is checked, so the caller's variable changes even
    // without a Ui.
    if (startFolder.isEmpty())
        startFolder = Special_Folder_Path(Csidl_Desktop);
    Ui* ui = services.ui;
    return ui ? ui->browseFolder(startFolder) : QString();
}

QString Pick_File(
    const Services& services, QString& filter, QString& initialFolder, QString& fileName, int& errorNumber)
{
    filter = pickFileFilter(filter);
    // This is also written back before the Ui is checked.
    if (initialFolder.isEmpty() && !fileName.isEmpty())
        initialFolder = Path_Folder(fileName);
    Ui* ui = services.ui;
    if (!ui)
        return {};
    const QString chosen = ui->pickFile(filter, initialFolder, fileName);
    if (chosen.isEmpty())
        return {};
    // errorNumber is cleared only on a choice; a cancel leaves the caller's value.
    errorNumber = 0;
    fileName = chosen;
    fileName.remove(u'"');
    return chosen;
}

QString pickFileFilter(const QString& filter)
{
    if (filter.isEmpty())
        return QStringLiteral("*.*|*.*");
    QString notation = filter;
    if (notation.contains(u',')) {
        QStringList doubled;
        // "*.pdf,*.tif" becomes "*.pdf|*.pdf|*.tif|*.tif".
        for (const QString& part : notation.split(u','))
            doubled << part << part;
        notation = doubled.join(u'|');
    }
    if (!notation.contains(u'|'))
        notation = notation + u'|' + notation;
    return notation;
}

QStringList pickFileDialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // The filter is read in pairs, so a trailing description without a pattern is dropped.
    // "PDF|*.pdf;*.PDF" gives "PDF (*.pdf *.PDF)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        const QString bracketed = u'(' + patterns + u')';
        // "(*.PDF)" as a description already names its patterns.
        entries << (description.endsWith(bracketed) ? description : description + u' ' + bracketed);
    }
    return entries;
}
