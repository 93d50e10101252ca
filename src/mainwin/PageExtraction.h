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

    // "実行": removes the window's earlier extract, then makes the extract.
    // A file of its name that the window did not make stays: the extract
    // takes the first free number. A source the tool cannot read (one a
    // password protects) is opened with the master password; the extract
    // keeps its protection (the same passwords and permissions), and the
    // source stays as it was.
    void run();
    // "表示": opens the extract.
    void show();
    // "CLip↓": the extract's path to the clipboard.
    void clip();
    // "保存": after the user agrees, the extract replaces the main window's
    // file. Answers true when the window is to close. Without an extract
    // nothing changes. The main window hears of it (sourceReplaced).
    bool save();
    // "閉": offers to delete the extract; the window closes either way.
    void close();

Q_SIGNALS:
    void changed();
    // "保存" put the extract in the place of the main window's file.
    void sourceReplaced();

private:
    QString outputFolder() const;
    // One attempt of the tool; `written` receives the file it wrote.
    ToolOutcome extractFrom(const QString& source, const QString& extract, QString& written);
    ToolOutcome extractWithPassword(const QString& source, const QString& extract, QString& written);
    void setStatus(const QString& text);
    void setExtractName(const QString& name);

    Context& context_;
    std::function<QString()> source_;
    QString extractName_;
    QString status_;
};
