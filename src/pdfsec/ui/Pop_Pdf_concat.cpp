/*
 * Builds the fixed-size PDF tool set-up dialog around a PdfToolSetup, which does the work of its
 * buttons. A group box lists three download rows, with "設置" and "閉" below them; only the first
 * row's button is enabled and connected. Main centres the window and waits until it closes.
 */
#include "pdfsec/ui/Pop_Pdf_concat.h"

#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kFontPoints = 9;

struct DownloadRow {
    const char* label;
    const char* button;
    QString caption;
};

} // namespace

Pop_Pdf_concat::Pop_Pdf_concat(const Context& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , setup_(context)
{
    setObjectName(QStringLiteral("Pop_Pdf_concat"));
    setWindowTitle(QStringLiteral("PDF Security concat Setup"));
    setFont(proportionalGothic(kFontPoints));

    auto* frame = new QGroupBox(QStringLiteral("追加 Prpgram EXE DownLoad Site"), this);
    auto* grid = new QGridLayout(frame);
    // Row 0 is the tool's own page; the other rows keep their captions and buttons but stay
    // disabled.
    const DownloadRow rows[] = {
        { "Label2_1", "Command6_0", QStringLiteral("Concat-PDF") },
        { "Label2_0", "Command6_1", QStringLiteral(".NET Framework 1.1 再頒布可能パッケージ ") },
        { "Label2_2", "Command6_2", QStringLiteral("J # .NET Version 1.1 再頒布可能パッケージ ") },
    };
    for (int row = 0; row < int(std::size(rows)); ++row) {
        auto* label = new QLabel(rows[row].caption, frame);
        label->setObjectName(QLatin1String(rows[row].label));
        auto* open = plainButton(rows[row].button, QStringLiteral("開く"), frame);
        // Only the tool's own page applies here.
        open->setEnabled(row == 0);
        grid->addWidget(label, row, 0);
        grid->addWidget(open, row, 1);
        if (row == 0)
            connect(open, &QPushButton::clicked, this, [this] { setup_.openToolPage(); });
    }
    auto* command7 = plainButton("Command7", QStringLiteral("設置"), frame);
    auto* command1 = plainButton("Command1", QStringLiteral("閉"), frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command7);
    buttons->addWidget(command1);
    // The buttons take the row after the last download row and span both columns.
    grid->addLayout(buttons, int(std::size(rows)), 0, 1, 2);
    connect(command7, &QPushButton::clicked, this, [this] { setup_.install(); });
    // "閉" only rejects the dialog; nothing is stored.
    connect(command1, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    // SetFixedSize keeps the window at its layout's size, in line with the fixed-size window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Pop_Pdf_concat::Main()
{
    Center_On_Screen(this);
    // Modal, so Main returns only once the window is closed.
    showAndWait(*this, true);
}
