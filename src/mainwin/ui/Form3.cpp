/*
 * Lays out the page extraction dialog and keeps it in step with its PageExtraction. Before 実行 and
 * before closing, takePages copies the two page boxes into the extraction. Every changed signal
 * makes showState copy the pages, the extract name and the status back. The other buttons call the
 * extraction directly, and 保存 hides the dialog only when save answers true.
 */
#include "mainwin/ui/Form3.h"

#include "common/ui/ElidedLabel.h"
#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "mainwin/ui/PathField.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr double kFontPoints = 9;
constexpr int kLastListedPage = 20;
const QString kFirstCaption = QStringLiteral("ページ-開始");
const QString kLastCaption = QStringLiteral(" 終了");

// An editable page list named for assistive tools by its label's caption.
QComboBox* pageBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // The caption is trimmed because the last caption starts with a space.
    box->setAccessibleName(caption.trimmed());
    box->lineEdit()->setAccessibleName(caption.trimmed());
    for (int page = 1; page <= kLastListedPage; ++page)
        box->addItem(QString::number(page));
    return box;
}

} // namespace

Form3::Form3(Context& context, std::function<QString()> source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , extraction_(context, std::move(source))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ページ抽出"));
    setFont(proportionalGothic(kFontPoints));

    first_ = pageBox("Combo1_0", kFirstCaption, this);
    last_ = pageBox("Combo1_1", kLastCaption, this);
    auto* command1 = plainButton("Command1", QStringLiteral("実行"), this);
    auto* command2 = plainButton("Command2", QStringLiteral("表示"), this);
    auto* command4 = plainButton("Command4", QStringLiteral("CLip↓"), this);
    auto* command5 = plainButton("Command5", QStringLiteral("保存"), this);
    auto* command3 = plainButton("Command3", QStringLiteral("閉"), this);
    text1_ = new PathField(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    statusBar1_ = new ElidedLabel(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));

    auto* grid = new QGridLayout(this);
    auto* pages = new QHBoxLayout;
    pages->addWidget(new QLabel(kFirstCaption, this));
    pages->addWidget(first_);
    pages->addWidget(new QLabel(kLastCaption, this));
    pages->addWidget(last_);
    pages->addWidget(command1);
    grid->addLayout(pages, 0, 0);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { command2, command4, command5, command3 })
        buttons->addWidget(button);
    grid->addLayout(buttons, 1, 0);
    grid->addWidget(text1_, 2, 0);
    grid->addWidget(statusBar1_, 3, 0);
    // The fixed-size constraint makes the window take the layout's size, so the user cannot resize
    // it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(&extraction_, &PageExtraction::changed, this, &Form3::showState);
    connect(command1, &QPushButton::clicked, this, [this] {
        // The boxes are read first so that run uses text that was typed but not yet picked from
        // the list.
        takePages();
        extraction_.run();
    });
    connect(command2, &QPushButton::clicked, &extraction_, &PageExtraction::show);
    connect(command4, &QPushButton::clicked, &extraction_, &PageExtraction::clip);
    connect(command5, &QPushButton::clicked, this, [this] {
        if (extraction_.save())
            hide();
    });
    // 閉 goes through reject, the same path as Esc and the title bar's close. Every way out
    // therefore stores the pages and offers the delete.
    connect(command3, &QPushButton::clicked, this, &Form3::reject);
    text1_->setDragSource([this]() -> std::unique_ptr<QMimeData> {
        const QString extract = extraction_.extractPath();
        // When there is no extract, or its path is not a regular file, no data is given and
        // PathField falls back to the ordinary text drag.
        if (extract.isEmpty() || !QFileInfo(extract).isFile())
            return nullptr;
        auto data = std::make_unique<QMimeData>();
        data->setUrls({ QUrl::fromLocalFile(extract) });
        return data;
    });
    // Shows the extraction's starting pages, 1 and 1, before the window is first opened.
    showState();
}

void Form3::Main()
{
    // The state is refreshed and the window centred on each opening, before it appears.
    showState();
    Center_On_Screen(this);
    showAndWait(*this, true);
}

void Form3::reject()
{
    // Typed pages are kept even when the dialog closes without 実行; only then does the base class
    // hide the window.
    takePages();
    extraction_.close();
    QDialog::reject();
}

void Form3::showState()
{
    // On an editable box, setCurrentText sets the edit text, so a page above 20 still shows.
    first_->setCurrentText(extraction_.firstPage);
    last_->setCurrentText(extraction_.lastPage);
    text1_->setText(extraction_.extractName());
    statusBar1_->setText(extraction_.status());
}

void Form3::takePages()
{
    extraction_.firstPage = first_->currentText();
    extraction_.lastPage = last_->currentText();
}
