/*
 * Lists the print queues and turns the user's choice into Msg, which Main returns. Main sets Msg
 * and given_ before anything else, so every exit has an answer. A click on 設定 or activating an
 * item gives the selected name, reject clears it, and closeEvent restores the name given. A
 * fixed-size layout around the menu bar and a client widget of fixed size sets the window's size.
 */
#include "settings/ui/Pop_Printer.h"

#include "common/Shell.h"
#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "settings/PrinterChoice.h"

#include <QCloseEvent>
#include <QFrame>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 5775;
constexpr int kClientHeight = 2220;
constexpr double kFontPoints = 11.25;

// Pixels of the design.
constexpr int kMargin = 8;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

} // namespace

Pop_Printer::Pop_Printer(const Services& services)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services_(services)
{
    setObjectName(QStringLiteral("Pop_Printer"));
    setWindowTitle(QStringLiteral("プリンタ選択"));
    setFont(proportionalGothic(kFontPoints));

    auto* menu = new QMenuBar(this);
    menu->addAction(QStringLiteral("【プリンタの設定】"), this, [&services] { Printers_Folder_Open(services); })
        ->setObjectName(QStringLiteral("M_PRINT"));

    auto* client = new QWidget(this);
    client->setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    auto* Picture1 = new QFrame(client);
    Picture1->setFrameShape(QFrame::HLine);
    Picture1->setGeometry(0, 0, client->width(), 1);
    List1 = new QListWidget(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list takes the width left after the button column and three margins: client width - 24 -
    // 80.
    List1->setGeometry(kMargin, kMargin, client->width() - 3 * kMargin - kButtonWidth, client->height() - 2 * kMargin);
    auto* CMD_LUP_SET = plainButton("CMD_LUP_SET", QStringLiteral("設定"), client);
    auto* CMD_LUP_RET = plainButton("CMD_LUP_RET", QStringLiteral("戻る"), client);
    const int buttonLeft = client->width() - kMargin - kButtonWidth;
    CMD_LUP_SET->setGeometry(buttonLeft, kMargin, kButtonWidth, kButtonHeight);
    CMD_LUP_RET->setGeometry(buttonLeft, client->height() - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    connect(CMD_LUP_SET, &QPushButton::clicked, this, &Pop_Printer::CMD_LUP_SET_Click);
    // Enter on the highlighted printer, or a double click on one, takes it as "設定" does.
    connect(List1, &QListWidget::itemActivated, this, &Pop_Printer::CMD_LUP_SET_Click);
    connect(CMD_LUP_RET, &QPushButton::clicked, this, &Pop_Printer::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(client);
    // Fixes the dialog at the size of the menu bar plus the client widget.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString Pop_Printer::Main(const QString& printer)
{
    Msg = printer;
    given_ = printer;
    // With no choice, Msg still holds the given name, so the caller keeps it.
    const std::optional<PrinterChoice> choice = printerChoice(services_, printer);
    if (!choice)
        return Msg;
    List1->clear();
    List1->addItems(choice->names);
    List1->setCurrentRow(choice->selectedRow);
    // With no row to select, nothing is left highlighted, so 設定 answers "" until the user picks a
    // queue.
    if (choice->selectedRow < 0)
        List1->clearSelection();
    Center_On_Screen(this);
    showAndWait(*this, true);
    return Msg;
}

void Pop_Printer::CMD_LUP_SET_Click()
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // With no selection the answer is ""; hiding ends Main's wait.
    Msg = selected.isEmpty() ? QString() : selected.first()->text();
    hide();
}

void Pop_Printer::reject()
{
    Msg.clear();
    QDialog::reject();
}

void Pop_Printer::closeEvent(QCloseEvent* event)
{
    // The title bar's close button is no answer: the caller keeps its name.
    Msg = given_;
    // Calls done(Rejected) rather than reject(), because reject() would clear Msg again.
    done(QDialog::Rejected);
    event->accept();
}
