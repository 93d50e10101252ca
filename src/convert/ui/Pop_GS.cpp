/*
 * Builds the Ghostscript setup dialog and connects its buttons to the GsSetup and GsInstall
 * functions. Main fills the path box through gsSetupOpen, enables the program-change button only
 * when Ghostscript was found, and shows the dialog modally. The browse and close buttons copy the
 * box into Gs_Exe_Path only when it names an existing file. The setup button streams its progress
 * into the status label.
 */
#include "convert/ui/Pop_GS.h"

#include "common/Paths.h"
#include "common/Shell.h"
#include "common/ui/Pickers.h"
#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "convert/setup/GsInstall.h"
#include "convert/setup/GsSetup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kFontPoints = 9;
constexpr int kPathBoxWidth = 320;

} // namespace

Pop_GS::Pop_GS(const Services& services)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services_(services)
{
    setObjectName(QStringLiteral("Pop_GS"));
    setWindowTitle(QStringLiteral("GS SETUP"));
    setFont(proportionalGothic(kFontPoints));

    auto* menu = new QMenuBar(this);
    // The lambdas capture the constructor's `services` reference, which is the same object as
    // services_, so that object must outlive the dialog.
    menu->addAction(QStringLiteral("GS URL > Open"), this, [&services] { gsUrlOpen(services); })
        ->setObjectName(QStringLiteral("m_GS_URL"));

    auto* Frame1 = new QGroupBox(QStringLiteral("GS EXEの指定"), this);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(kPathBoxWidth);
    auto* Command1 = plainButton("Command1", QStringLiteral("参照"), Frame1);
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(Text1, 0, 0);
    frameLayout->addWidget(Command1, 0, 1);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The choices are read once, when the dialog is built, so a later change to the servers or
    // installers only appears in a new dialog.
    Combo1->addItems(gsInstallerChoices());
    auto* Command3 = plainButton("Command3", QStringLiteral("セットアップ"), this);
    Command4 = plainButton("Command4", QStringLiteral("【プログラムの変更】"), this);
    auto* Command5 = plainButton("Command5", QStringLiteral("【プリンタ】"), this);
    auto* Command2 = plainButton("Command2", QStringLiteral("閉"), this);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto* rows = new QGridLayout;
    rows->addWidget(Combo1, 0, 0);
    rows->addWidget(Command3, 0, 1);
    rows->addWidget(Command4, 1, 0);
    rows->addWidget(Command5, 1, 1);
    rows->addWidget(Command2, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(Frame1);
    layout->addLayout(rows);
    layout->addWidget(StatusBar1);
    // The fixed size constraint sizes the dialog to its layout and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &Pop_GS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pop_GS::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Pop_GS::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [&services] { Add_Remove_Programs(services, 0); });
    connect(Command5, &QPushButton::clicked, this, [&services] { Printers_Folder_Open(services); });
}

void Pop_GS::Main()
{
    // gsSetupOpen may fill an empty Gs_Exe_Path; the box then shows it, and the program-change
    // button depends only on whether Ghostscript was found.
    const bool found = gsSetupOpen(services_, Gs_Exe_Path);
    Text1->setText(Gs_Exe_Path);
    Command4->setEnabled(found);
    Center_On_Screen(this);
    showAndWait(*this, true);
}

void Pop_GS::Command1_Click()
{
    // The picker starts in the folder and file name of the current path; it writes its pick into
    // the box, but Gs_Exe_Path changes only if that pick is an existing file.
    Pick_File_Into(services_, Text1, QStringLiteral("Ghostscript (gs*)|gs*|すべてのファイル|*"),
        Path_Folder(Gs_Exe_Path), Path_FileName(Gs_Exe_Path));
    if (QFileInfo(Text1->text()).isFile())
        Gs_Exe_Path = Text1->text();
}

void Pop_GS::Command2_Click()
{
    if (QFileInfo(Text1->text()).isFile())
        Gs_Exe_Path = Text1->text();
    // The box text goes to gsRemember even when it is not a file, so non-empty text can be
    // reported as not found; hiding rather than closing lets showAndWait in Main return.
    gsRemember(services_, Text1->text());
    hide();
}

void Pop_GS::Command3_Click()
{
    // gsSetup runs inside this click handler, so events are processed after each status change to
    // repaint the label while the later steps block.
    gsSetup(services_, Combo1->currentText(), [this](const QString& text) {
        StatusBar1->setText(text);
        QCoreApplication::processEvents();
    });
}
