#include "common/ui/Pickers.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

void Browse_Folder_Into(QLineEdit* box)
{
    QString start = box->text();
    const QString chosen = Browse_Folder(start);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void Pick_File_Into(QLineEdit* box, QString filter, QString initialFolder, QString fileName)
{
    int errorNumber = 0;
    const QString chosen = Pick_File(filter, initialFolder, fileName, errorNumber);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

QString Folder_Dialog(const QString& start)
{
    return QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QStringLiteral("フォルダを選択してください"), start, QFileDialog::ShowDirsOnly);
}

QString File_Dialog(const QString& filter, const QString& initialFolder, const QString& fileName)
{
    QFileDialog dialog(QApplication::activeWindow());
    // Callers that save use this dialog too, so a new name is accepted.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(Pick_File_Dialog_Filters(filter));
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
