/*
 * Shows Qt's own folder and file dialogs, with the file list's type and date columns rewritten in
 * Japanese, and feeds a chosen path into a text box. folderDialog and fileDialog each build a
 * dialog parented to the active window and hand it to shown. shown installs the JapaneseColumns
 * proxy, sets fixed column widths, places the dialog and runs it modally. It answers the first
 * selected path, or an empty string.
 */
#include "common/ui/Pickers.h"

#include "common/ui/Placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

namespace {

enum Column { Name, Size, Type, Modified };

// The file list's type and date in Japanese whatever the user's locale: Qt
// writes the date in the system's locale and the type in the default one.
class JapaneseColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Every role but display, and every column but type and date, passes through unchanged.
        // The same holds for all data when the source is not a QFileSystemModel.
        if (role != Qt::DisplayRole || !files || (index.column() != Type && index.column() != Modified))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == Modified)
            return japanese_.toString(files->lastModified(source), QStringLiteral("yyyy/MM/dd HH:mm"));
        const QFileInfo info = files->fileInfo(source);
        // A folder gets the directory MIME type, and a file is matched by its extension only, so
        // its contents are never read. A type without a comment shows its MIME name instead.
        const QMimeType type = info.isDir() ? mimeTypes_.mimeTypeForName(QStringLiteral("inode/directory"))
                                            : mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QLocale japanese_ { QLocale::Japanese, QLocale::Japan };
    QMimeDatabase mimeTypes_;
};

// Qt's own dialog (the desktop's would follow the user's locale), in
// Japanese, wide enough for its columns, placed like the program's windows.
QString shown(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new JapaneseColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(900, 480);
    // The tree view exists only in Qt's own dialog, which DontUseNativeDialog above selects.
    // Turning off the last section's stretch lets the fixed widths hold.
    if (auto* list = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        for (const auto& [column, width] : { std::pair { Name, 300 }, { Size, 90 }, { Type, 180 }, { Modified, 150 } })
            header->resizeSection(column, width);
    }
    if (QWidget* owner = dialog.parentWidget())
        Center_Over(&dialog, owner);
    else
        Center_On_Screen(&dialog);
    // A rejected dialog, or one accepted with nothing selected, answers an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void Browse_Folder_Into(const Services& services, QLineEdit* box)
{
    QString start = box->text();
    const QString chosen = Browse_Folder(services, start);
    // A cancelled dialog answers an empty string, which leaves the box as it was.
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void Pick_File_Into(const Services& services, QLineEdit* box, QString filter, QString initialFolder, QString fileName)
{
    int errorNumber = 0;
    const QString chosen = Pick_File(services, filter, initialFolder, fileName, errorNumber);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

QString folderDialog(const QString& start)
{
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("フォルダを選択してください"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return shown(dialog);
}

QString fileDialog(const QString& filter, const QString& initialFolder, const QString& fileName)
{
    QFileDialog dialog(QApplication::activeWindow());
    // Callers that save use this dialog too, so a new name is accepted.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(pickFileDialogFilters(filter));
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    return shown(dialog);
}
