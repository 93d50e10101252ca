#pragma once

#include "settings/Context.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class PendingOutput;

class QMimeData;

// What the main window does with the result of a conversion: the path
// field (the result's file name inside the output folder), the format list
// and the status line, and one member per button, key and menu. The window
// only wires its widgets to these members; dialogs go through the Ui port.
class MainActions : public QObject {
    Q_OBJECT

public:
    // The format list, in its order.
    static const QStringList kFormats;

    explicit MainActions(Context& context, QObject* parent = nullptr);

    // Takes the result's file name ("" when nothing was produced): loads the
    // PDF security values, selects the format of the settings and shows the
    // name and size.
    void Main(const QString& name);

    QString fileName() const { return fileName_; }
    QString format() const { return format_; }
    QString status() const { return status_; }
    // The output folder followed by the path field's text.
    QString currentPath() const;

    // Selects the format list's entry equal to the word, else its first.
    void selectFormat(const QString& word);

    // The five buttons of the first row; each first matches the format list
    // to the file's extension.
    void show();
    void mail();
    void save();
    // Asks, then moves the window's documents to the trash (see
    // discardResult). Answers true when the window is to close and the
    // process to end.
    bool deleteFile();
    // Offers the same; the window closes and the process ends afterwards,
    // whatever the answer.
    void quit();

    // Renders the kept job again into the selected format: the stored
    // PostScript (or PDF job), else the PostScript document the file road
    // converted, where it still is. The new result is named after the shown
    // one and takes the first free number when that name is taken.
    void convert();
    // The status line shows the file's name and its size now.
    void showSize();
    // The rename of the path field's file.
    void File_Name_Change();
    // The path of the file to the clipboard.
    void clip();
    // The configured viewer of the selected format, with the file as its one argument.
    void viewerII();
    // The output folder in the file manager.
    void openFolder();
    // Whether the PDF security tool of the settings exists: its two menus show.
    bool pdfToolPresent() const;
    // "セキュリティ": encrypts the shown PDF (a name ending in "PDF") after the
    // PDF security window; a file encrypted already is decrypted and
    // encrypted again.
    void pdfSecurity();

    // What a drag of the path field carries: the file as a "text/uri-list"
    // of its one URL; null when the file does not exist.
    std::unique_ptr<QMimeData> dragData() const;

Q_SIGNALS:
    void fileNameChanged(const QString& name);
    void formatChanged(const QString& word);
    void statusChanged(const QString& text);

private:
    QString outputFolder() const;
    void setFileName(const QString& name);
    void setStatus(const QString& text);
    void matchFormatToFile();
    // What "変換" renders: the stored job, else the PostScript document that
    // was converted; "" when neither is there.
    QString reconversionSource() const;
    // The source as page images in a private folder, made into the PDF
    // `pdf`; answers 0 or the error number of the step that failed.
    int pdfFromImages(const QString& source, PendingOutput& pdf);
    // Moves the shown file, the window's own documents and the stored
    // PostScript to the trash; other files, also of the same base name, stay.
    // What the trash refused is shown and logged, and stays where it is.
    void discardResult();

    Context& context_;
    QString fileName_;
    // Full paths of the documents this window was given or made: the opened
    // result and the siblings "変換" produced, followed through renames.
    QStringList ownFiles_;
    QString format_;
    QString status_;
};
