#pragma once

#include "settings/Context.h"

#include <QString>

// What the PDF security window does: it edits the passwords, the two
// permission choices and the PDF tool's path, and hands the confirmed values
// back to whoever opened it. The window only wires its controls to this.
class PdfSecurityForm {
public:
    struct Fields {
        QString toolPath;
        QString masterPassword;
        QString userPassword;
        bool plainText = false; // "*可視化"
        bool modify = false; // "編集可": changes, copying and annotations
        bool printing = false; // "印刷可"
        bool encryption = true; // "暗号化", always on
    };
    enum class Answer { None, Accepted, Closed };

    explicit PdfSecurityForm(Context& context);

    // Takes the values to edit; the passwords show in plain text as the
    // stored flag says, whatever the values ask.
    void open(const PdfSecurityEdit& values);
    // The permission words the two choices grant.
    static QString permissionText(bool printing, bool modify);

    // "設定 OK"; Enter in the user password box does the same.
    void accept();
    // "閉": the fields go back to the values given.
    void close();
    // "リセット": the same, and the window stays.
    void reset();
    // "保存": the fields become the PDF security values, which are written
    // to the PDF security file at once. Answers 0 or the failure's number.
    int save();
    // " CONCAT指定*": the file picker for the tool's path.
    void pickTool();

    Fields& fields() { return fields_; }
    Answer answer() const { return answer_; }
    // The confirmed values, once accepted.
    void confirmedInto(PdfSecurityEdit& values) const;

private:
    void setValue(const QString& user, const QString& master, const QString& permissions);

    Context& context_;
    Fields fields_;
    PdfSecurityEdit given_;
    Answer answer_ = Answer::None;
};
