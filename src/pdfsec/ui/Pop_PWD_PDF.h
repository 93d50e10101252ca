#pragma once

#include "pdfsec/PdfSecurityForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The PDF security window: the PDF tool's path, the master and user
// passwords, the two permission choices and whether the passwords show.
// "設定 OK" (or Enter in the user password box) confirms, "閉" and the title
// bar's close button do not, "保存" stores the values at once.
class Pop_PWD_PDF : public QDialog {
    Q_OBJECT

public:
    explicit Pop_PWD_PDF(Context& context, QWidget* parent = nullptr);

    // Shows the window on the values, modal or not as they ask, and returns
    // once the user has left it: true when confirmed, the values then
    // holding what was confirmed.
    bool Main(PdfSecurityEdit& values);

    PdfSecurityForm& form() { return form_; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFields();
    void takeFields();
    void showPasswords(bool plain);
    void accept_();
    void close_();

    PdfSecurityForm form_;
    QLineEdit* PDF_ANGO_SOFT_ = nullptr;
    QLineEdit* PDF_MASTER_PASSWD_ = nullptr;
    QLineEdit* PDF_USER_PASSWD_ = nullptr;
    QCheckBox* Check_view = nullptr;
    QCheckBox* modify_contents_ = nullptr;
    QCheckBox* printing_ = nullptr;
    QCheckBox* Check_PDF_ANGO_CHK = nullptr;
};
