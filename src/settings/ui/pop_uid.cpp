/*
 * Lays out the registration dialog from the kBoxes table and copies values between its line edits
 * and the caller's UserIdentity through member pointers. Text1 is indexed like kBoxes, so the
 * named index constants must match the table's positions. Main reloads the identity from the user
 * folder before filling the boxes. 保存 writes every box, hidden ones included, back into the
 * identity and its file, and only 閉 hides the window.
 */
#include "settings/ui/pop_uid.h"

#include "common/MsgBox.h"
#include "common/ui/Pickers.h"
#include "common/ui/Placement.h"
#include "common/ui/TabOrder.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "settings/Identity.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 7365;
constexpr int kClientHeight = 5085;

// Pixels of the design.
constexpr int kLabelLeft = 12;
constexpr int kBoxLeft = 112;
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 22;
constexpr int kBrowseLeft = kBoxLeft + kBoxWidth + 8;
constexpr int kTop = 12;
constexpr int kPitch = 26;

using Field = QString UserIdentity::*;

// Each box's field, label and row (-1: the box is not shown, its label on
// the row of the three kept-only fields).
struct Box {
    Field field;
    const char16_t* label;
    int row;
};

constexpr int kKeptRow = 3;
constexpr int kKeptLabelPitch = 100;
constexpr int kNoteRow = 9;
constexpr int kIdBoxWidth = 60;

// The table's order sets each box's Text1 index and its object name Text1_<i>. It is not the order
// of the fields in UserIdentity: Krv_Root comes last here. Rows 0-2 and 4-8 hold boxes, row 3
// holds the three kept labels, and row 9 the note.
const std::array<Box, 11> kBoxes = { {
    { &UserIdentity::Kanji_Name, u"*漢字名", 0 },
    { &UserIdentity::Login_Name, u"*ﾛｸﾞｲﾝ名", 1 },
    { &UserIdentity::User_Id, u"*ＩＤ(3)", 2 },
    { &UserIdentity::Phone, u"電話", -1 },
    { &UserIdentity::Fax, u"FAX", -1 },
    { &UserIdentity::Mail, u"Mail", -1 },
    { &UserIdentity::Shared_Root, u"*共有Root", 4 },
    { &UserIdentity::bq_Url, u" Bq_URL", 6 },
    { &UserIdentity::bq_Id, u" Bq_ID", 7 },
    { &UserIdentity::bq_Pwd, u" Bq_PWD", 8 },
    { &UserIdentity::Krv_Root, u"*Krv_Root", 5 },
} };

// These are positions in kBoxes: 2 User_Id, 6 Shared_Root, 9 bq_Pwd, 10 Krv_Root. Moving a table
// entry means changing these as well.
constexpr std::size_t kUserIdBox = 2;
constexpr std::size_t kSharedRootBox = 6;
constexpr std::size_t kPasswordBox = 9;
constexpr std::size_t kKrvRootBox = 10;

int rowTop(int row)
{
    // E.g. row 3 starts at 12 + 3 * 26 = 90, and the note's row 9 at 246.
    return kTop + row * kPitch;
}

} // namespace

pop_uid::pop_uid(const Services& services, UserIdentity& identity, const QString& userFolder)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services_(services)
    , identity_(identity)
    , userFolder_(userFolder)
{
    setObjectName(QStringLiteral("pop_uid"));
    setWindowTitle(QStringLiteral("個人ＩＤ登録"));
    setFont(proportionalGothic(12));
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));

    int keptLeft = kLabelLeft;
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        const Box& box = kBoxes.at(i);
        auto* label = new QLabel(QString::fromUtf16(box.label), this);
        Text1.at(i) = new QLineEdit(this);
        Text1.at(i)->setObjectName(QStringLiteral("Text1_%1").arg(i));
        if (box.row < 0) {
            // Kept in the file only: the label stays, the box is hidden.
            label->move(keptLeft, rowTop(kKeptRow));
            // The three kept labels sit side by side on row 3, at lefts 12, 112 and 212.
            keptLeft += kKeptLabelPitch;
            // The hidden box is still filled in Main and read in Save_Ini, so its field is saved
            // back as it was loaded.
            Text1.at(i)->hide();
            continue;
        }
        label->setGeometry(kLabelLeft, rowTop(box.row), kBoxLeft - kLabelLeft, kBoxHeight);
        Text1.at(i)->setGeometry(kBoxLeft, rowTop(box.row), kBoxWidth, kBoxHeight);
    }
    // The ID box takes at most three characters and is narrowed to 60 px; its hint follows at 112
    // + 60 + 10 = 182.
    Text1.at(kUserIdBox)->setMaxLength(3);
    Text1.at(kUserIdBox)->resize(kIdBoxWidth, kBoxHeight);
    auto* idHint = new QLabel(QStringLiteral("( 001 -　999 )"), this);
    idHint->move(kBoxLeft + kIdBoxWidth + 10, rowTop(kBoxes.at(kUserIdBox).row) + 2);
    Text1.at(kPasswordBox)->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel(QStringLiteral("( * 印は必須項目です)"), this);
    note->move(kLabelLeft, rowTop(kNoteRow) + 4);

    auto* Command3 = plainButton("Command3", QStringLiteral("参照"), this);
    auto* Command9 = plainButton("Command9", QStringLiteral("参照"), this);
    auto* Command1 = plainButton("Command1", QStringLiteral("保存"), this);
    auto* Command2 = plainButton("Command2", QStringLiteral("閉"), this);
    Command3->setGeometry(kBrowseLeft, rowTop(kBoxes.at(kSharedRootBox).row), 70, kBoxHeight + 2);
    Command9->setGeometry(kBrowseLeft, rowTop(kBoxes.at(kKrvRootBox).row), 70, kBoxHeight + 2);
    Command1->setGeometry(width() - 200, height() - 42, 90, 30);
    Command2->setGeometry(width() - 102, height() - 42, 90, 30);
    connect(Command1, &QPushButton::clicked, this, &pop_uid::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &pop_uid::Command2_Click);
    connect(Command3, &QPushButton::clicked, this,
        [&services, this] { Browse_Folder_Into(services, Text1.at(kSharedRootBox)); });
    connect(Command9, &QPushButton::clicked, this,
        [&services, this] { Browse_Folder_Into(services, Text1.at(kKrvRootBox)); });
    tabOrderByPlace(this);
}

void pop_uid::Main(const QString& text)
{
    Msg = text;
    // The identity is read from the file first, so the boxes show what is stored rather than what
    // the caller held.
    Load_ini();
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        Text1.at(i)->setText(identity_.*kBoxes.at(i).field);
    Center_On_Screen(this);
    showAndWait(*this, true);
}

void pop_uid::Load_ini()
{
    identityLoad(services_, identity_, userFolder_);
}

void pop_uid::Save_Ini()
{
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        identity_.*kBoxes.at(i).field = Text1.at(i)->text();
    identitySave(services_, identity_, userFolder_);
}

void pop_uid::reject()
{
    // Neither Esc nor the title bar's close button leaves the window.
}

void pop_uid::Command1_Click()
{
    // Without an ID nothing is stored. The window stays open whether or not a save is made.
    if (Text1.at(kUserIdBox)->text().isEmpty()) {
        Msg_Box(services_, QStringLiteral("ＩＤを入れてください"), 4, QStringLiteral("確認"));
        return;
    }
    Save_Ini();
}

void pop_uid::Command2_Click()
{
    // Leaving through 閉 always empties Msg.
    Msg.clear();
    hide();
}
