#pragma once

#include "convert/ToolFailure.h"
#include "settings/Context.h"

#include <QObject>
#include <QString>

#include <functional>

// What the page extraction window does: cuts the pages first to last of the
// PDF the main window shows into "<name>-2.<ext>" in the output folder, and
// then shows, copies, keeps or deletes that extract. The window only wires
// its controls to these members; dialogs go through the Ui port.
class PageExtraction : public QObject {
    Q_OBJECT

public:
    // `source` answers the main window's current file when asked.
    PageExtraction(Context& context, std::function<QString()> source, QObject* parent = nullptr);

    QString firstPage = QStringLiteral("1");
    QString lastPage = QStringLiteral("1");

    // The extract's file name, "" when there is none.
    QString extractName() const { return extractName_; }
    QString extractPath() const;
    QString status() const { return status_; }

    // "実行": makes the extract. A source the tool cannot read (an encrypted
    // one) is decrypted into a private temporary copy and the extract made
    // from that; the source itself keeps its protection.
    void run();
    // "表示": opens the extract.
    void show();
    // "CLip↓": the extract's path to the clipboard.
    void clip();
    // "保存": after the user agrees, the extract replaces the main window's
    // file. Answers true when the window is to close. Without an extract
    // nothing changes.
    bool save();
    // "閉": offers to delete the extract; the window closes either way.
    void close();

Q_SIGNALS:
    void changed();

private:
    QString outputFolder() const;
    ToolOutcome extractFrom(const QString& pdf, const QString& extract);
    // A missing decryption tool is reported at once; the outcome's number is
    // then PdfRun::ToolMissing.
    ToolOutcome extractFromPlainCopy(const QString& source, const QString& extract);
    void setStatus(const QString& text);
    void setExtractName(const QString& name);

    Context& context_;
    std::function<QString()> source_;
    QString extractName_;
    QString status_;
};
