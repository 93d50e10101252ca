/*
 * Builds the PDF security dialog and keeps it in step with a PdfSecurityForm, which holds all
 * values and decisions. takeFields copies the widgets into the form's fields before each form call
 * that reads them, and showFields copies the fields back after calls that change them. Main opens
 * the form on the caller's values, waits for the window to close and copies back what was
 * confirmed. Every way out except confirming goes through close_, which restores the given values.
 */
#include "pdfsec/ui/Pop_PWD_PDF.h"

#include "common/ui/Placement.h"
#include "common/ui/TextBox.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double kFontPoints = 9;
constexpr int kBoxWidth = 260;
const QString kMasterCaption = QStringLiteral(" マスターPWD");
const QString kUserCaption = QStringLiteral(" ユーザーPWD");

// A box named for assistive tools by the caption of its label.
QLineEdit* textBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // The caption is trimmed, so the leading space of the password captions does not reach
    // assistive tools.
    box->setAccessibleName(caption.trimmed());
    box->setMinimumWidth(kBoxWidth);
    return box;
}

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* label(const QString& caption, QWidget* parent)
{
    auto* shown = new QLabel(caption, parent);
    shown->setObjectName(QStringLiteral("Label1"));
    return shown;
}

} // namespace

Pop_PWD_PDF::Pop_PWD_PDF(Context& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , form_(context)
{
    setObjectName(QStringLiteral("Pop_PWD_PDF"));
    setWindowTitle(QStringLiteral("PDFセキュリティ設定"));
    setFont(proportionalGothic(kFontPoints));

    auto* pickTool = plainButton("Label1_2", QStringLiteral(" CONCAT指定*"), this);
    pickTool->setFlat(true);
    pickTool->setStyleSheet(QStringLiteral("background-color: #d3d3d3; text-align: left;"));
    PDF_ANGO_SOFT_ = textBox("PDF_ANGO_SOFT_", QStringLiteral("CONCAT指定"), this);
    PDF_MASTER_PASSWD_ = textBox("PDF_MASTER_PASSWD_", kMasterCaption, this);
    PDF_USER_PASSWD_ = textBox("PDF_USER_PASSWD_", kUserCaption, this);
    Check_view = checkBox("Check_view", QStringLiteral("*可視化"), this);
    modify_contents_ = checkBox("modify_contents_", QStringLiteral("編集可"), this);
    printing_ = checkBox("printing_", QStringLiteral("印刷可"), this);
    Check_PDF_ANGO_CHK = checkBox("Check_PDF_ANGO_CHK", QStringLiteral("暗号化"), this);
    // The form always sets encryption on, so this box shows checked and cannot be changed.
    Check_PDF_ANGO_CHK->setEnabled(false);
    auto* command4 = plainButton("Command4", QStringLiteral("保存"), this);
    auto* command2 = plainButton("Command2", QStringLiteral("リセット"), this);
    auto* command1 = plainButton("Command1", QStringLiteral("設定 OK"), this);
    auto* command3 = plainButton("Command3", QStringLiteral("閉"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(pickTool, 0, 0);
    grid->addWidget(PDF_ANGO_SOFT_, 0, 1, 1, 4);
    grid->addWidget(label(kMasterCaption, this), 1, 0);
    grid->addWidget(PDF_MASTER_PASSWD_, 1, 1, 1, 4);
    grid->addWidget(label(kUserCaption, this), 2, 0);
    grid->addWidget(PDF_USER_PASSWD_, 2, 1, 1, 4);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : { Check_view, modify_contents_, printing_, Check_PDF_ANGO_CHK })
        checks->addWidget(box);
    grid->addLayout(checks, 3, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { command4, command2, command1, command3 })
        buttons->addWidget(button);
    grid->addLayout(buttons, 4, 0, 1, 5);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(pickTool, &QPushButton::clicked, this, [this] {
        // The typed text is taken first, because showFields rewrites every box and would otherwise
        // drop edits made before picking.
        takeFields();
        form_.pickTool();
        showFields();
    });
    connect(Check_view, &QCheckBox::toggled, this, &Pop_PWD_PDF::showPasswords);
    connect(PDF_USER_PASSWD_, &QLineEdit::returnPressed, this, &Pop_PWD_PDF::accept_);
    connect(command1, &QPushButton::clicked, this, &Pop_PWD_PDF::accept_);
    connect(command3, &QPushButton::clicked, this, &Pop_PWD_PDF::close_);
    // No takeFields here: reset discards the edits, and showFields shows the given values again.
    connect(command2, &QPushButton::clicked, this, [this] {
        form_.reset();
        showFields();
    });
    connect(command4, &QPushButton::clicked, this, [this] {
        // The fields are taken first, so the stored values are the ones on screen.
        takeFields();
        form_.save();
    });
    for (QLineEdit* box : { PDF_MASTER_PASSWD_, PDF_USER_PASSWD_ }) {
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // masked with "*"
        // The filter is installed only on these two boxes, which the cast in eventFilter depends
        // on.
        box->installEventFilter(this);
    }
}

bool Pop_PWD_PDF::Main(PdfSecurityEdit& values)
{
    form_.open(values);
    // Replaces the title set in the constructor with the one the values carry.
    setWindowTitle(values.title);
    showFields();
    Center_On_Screen(this);
    // The values decide whether the wait is modal; the last callback gives the user password box
    // the focus only for a non-modal window.
    showAndWait(*this, values.modal, {}, [this, &values] {
        if (!values.modal)
            PDF_USER_PASSWD_->setFocus();
    });
    // Writes nothing unless the answer is Accepted, so a closed window leaves the values as they
    // were given.
    form_.confirmedInto(values);
    return form_.answer() == PdfSecurityForm::Answer::Accepted;
}

void Pop_PWD_PDF::reject()
{
    // The title bar's close button and Escape end here, so they restore the fields just as "閉"
    // does.
    close_();
}

bool Pop_PWD_PDF::eventFilter(QObject* watched, QEvent* event)
{
    // A password box that gains the focus has its whole text selected.
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Deferred with a zero-length timer, so the selection is made after the focus event has
        // been handled.
        QTimer::singleShot(0, box, [box] { TBox_SelAll(box); });
    }
    return QDialog::eventFilter(watched, event);
}

void Pop_PWD_PDF::showFields()
{
    const PdfSecurityForm::Fields& fields = form_.fields();
    PDF_ANGO_SOFT_->setText(fields.toolPath);
    PDF_MASTER_PASSWD_->setText(fields.masterPassword);
    PDF_USER_PASSWD_->setText(fields.userPassword);
    Check_view->setChecked(fields.plainText);
    // Called directly because setChecked emits toggled only when the state actually changes.
    showPasswords(fields.plainText);
    modify_contents_->setChecked(fields.modify);
    printing_->setChecked(fields.printing);
    Check_PDF_ANGO_CHK->setChecked(fields.encryption);
}

void Pop_PWD_PDF::takeFields()
{
    PdfSecurityForm::Fields& fields = form_.fields();
    fields.toolPath = PDF_ANGO_SOFT_->text();
    fields.masterPassword = PDF_MASTER_PASSWD_->text();
    fields.userPassword = PDF_USER_PASSWD_->text();
    fields.plainText = Check_view->isChecked();
    fields.modify = modify_contents_->isChecked();
    fields.printing = printing_->isChecked();
    fields.encryption = Check_PDF_ANGO_CHK->isChecked();
}

void Pop_PWD_PDF::showPasswords(bool plain)
{
    const QLineEdit::EchoMode mode = plain ? QLineEdit::Normal : QLineEdit::Password;
    PDF_MASTER_PASSWD_->setEchoMode(mode);
    PDF_USER_PASSWD_->setEchoMode(mode);
}

void Pop_PWD_PDF::accept_()
{
    // Taken before accept, so confirmedInto later copies what was on screen.
    takeFields();
    form_.accept();
    done(QDialog::Accepted);
}

void Pop_PWD_PDF::close_()
{
    form_.close();
    // The restored fields are shown, so a window opened again does not show the discarded edits.
    showFields();
    done(QDialog::Rejected);
}
