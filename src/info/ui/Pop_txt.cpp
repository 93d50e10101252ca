/*
 * Builds and runs the text editor window. The constructor lays out the widgets, wires the buttons
 * and restores the saved placement. Main fills the window for one request and blocks in
 * showAndWait until Command1_Click clears open_, then returns the text in TXT. Saving and deleting
 * work on File_txt, which Main sets, and the event filter handles the input method label,
 * committed input and drags over the text.
 */
#include "info/ui/Pop_txt.h"

#include "common/Pickers.h"
#include "common/Services.h"
#include "common/SpecialFolder.h"
#include "common/ui/Ime.h"
#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "info/EditorFile.h"
#include "platform/Desktop.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The design size is in twips; twipsToPixels converts it to pixels.
constexpr int kDesignWidth = 6705;
constexpr int kDesignHeight = 5160;
constexpr double kFontPoints = 12;
constexpr double kTextPoints = 11.25;
// A save's status message is cleared by a single-shot timer one second after it appears.
constexpr int kStatusClearMs = 1000;

QFont fixedGothic(double points)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

} // namespace

Pop_txt::Pop_txt(const Services& services)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , services_(services)
{
    setObjectName(QStringLiteral("Pop_txt"));
    setWindowTitle(QStringLiteral("TXT編集"));
    setFont(proportionalGothic(kFontPoints));

    Label_IME = new QLabel(QStringLiteral("ANK"), this);
    Label_IME->setObjectName(QStringLiteral("Label_IME"));
    Label_IME->setFrameShape(QFrame::Box);
    Label_IME->installEventFilter(this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setBackgroundRole(QPalette::Button);
    Command3 = plainButton("Command3", QStringLiteral("削除"), this);
    Command2 = plainButton("Command2", QStringLiteral("保存"), this);
    auto* Command1 = plainButton("Command1", QStringLiteral("戻る"), this);
    Command4 = plainButton("Command4", QStringLiteral("開く"), this);
    Command4->hide();
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(fixedGothic(kTextPoints));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Text1 is watched for input method events and its viewport for drag events, because drags are
    // delivered to the viewport.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Box);
    Label1->setAlignment(Qt::AlignCenter);
    auto* Command5 = plainButton("Command5", QStringLiteral("参照"), this);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kStatusClearMs);

    auto* top = new QHBoxLayout;
    top->addWidget(Label_IME);
    top->addStretch(1);
    top->addWidget(Command4);
    top->addWidget(Command3);
    top->addWidget(Command2);
    top->addWidget(Command1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1, 1);
    bottom->addWidget(Command5);
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    // The file's path has a row of its own, as wide as the window.
    layout->addWidget(Text2, 1, 0);
    layout->addWidget(Text1, 2, 0);
    layout->addLayout(bottom, 3, 0);

    connect(Command1, &QPushButton::clicked, this, &Pop_txt::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pop_txt::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Pop_txt::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Pop_txt::Command5_Click);
    connect(Timer1, &QTimer::timeout, Label1, &QLabel::clear);

    // Load: centred, then where the user left it.
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    Center_On_Screen(this);
    placementFile_ = editorPlacementFile(services);
    Load_Window_Placement(services, this, placementFile_);
}

bool Pop_txt::Main(QString& TXT, const QString& file, const QString& cap, int Modal, int LOCKED, int IME)
{
    Text1->clear();
    Text2->clear();
    // IME 0 or 1 switches the input method and shows the answer; any other value only reads the
    // state from Text1.
    Label_IME->setText(IME == 0 || IME == 1 ? Ime_Switch(this, IME) : Ime_Label(Text1));
    Text1->setReadOnly(LOCKED != 0);

    File_txt = file;
    Text2->setText(file);
    // A path longer than the box shows from its start; the whole of it is
    // the box's tooltip and description.
    Text2->setCursorPosition(0);
    Text2->setToolTip(file);
    Text2->setAccessibleDescription(file);
    // Save and delete are shown only when there is a file to act on.
    Command2->setVisible(!file.isEmpty());
    Command3->setVisible(!file.isEmpty());
    Text1->setPlainText(editorOpeningText(services_, TXT, file));

    setWindowTitle(cap);
    Label1->clear();
    open_ = true;
    // Modal 1 is passed as showAndWait's flag, and the wait lasts while open_ stays set.
    showAndWait(
        *this, Modal == 1, [this] { return open_; },
        [this] {
            raise();
            activateWindow();
        });
    // TXT is overwritten with the text as it was left, even when it was read-only, and the answer
    // is always true.
    TXT = Text1->toPlainText();
    return true;
}

void Pop_txt::Command1_Click()
{
    // Clearing open_ ends Main's wait, and the placement is saved while the window is still shown.
    open_ = false;
    Save_Window_Placement(services_, this, placementFile_);
    hide();
}

void Pop_txt::Command2_Click()
{
    // Failed returns with the status label and the timer left as they were.
    switch (editorSave(services_, Text1->toPlainText(), File_txt)) {
    case EditorSave::Saved:
        Label1->setText(QStringLiteral("保存しました"));
        break;
    case EditorSave::Declined:
        Label1->setText(QStringLiteral("保存しませんでした"));
        break;
    case EditorSave::Failed:
        return;
    }
    Timer1->start();
}

void Pop_txt::Command3_Click()
{
    // The text is cleared only when editorDelete answers true.
    if (editorDelete(services_, File_txt))
        Text1->clear();
}

void Pop_txt::Command5_Click()
{
    QString filter = QStringLiteral("*.*");
    // The picker starts in the desktop folder and shows any file.
    QString folder = Special_Folder_Path(Csidl_Desktop);
    QString name;
    int errorNumber = 0;
    const QString chosen = Pick_File(services_, filter, folder, name, errorNumber);
    if (chosen.isEmpty())
        return;
    // The chosen path goes to the clipboard when there is a desktop service, and into the text at
    // the cursor only when the text is editable.
    if (Desktop* desktop = services_.desktop)
        desktop->setClipboardText(chosen);
    if (!Text1->isReadOnly())
        Text1->insertPlainText(chosen);
    Text1->setFocus();
}

void Pop_txt::closeEvent(QCloseEvent* event)
{
    // Closing is refused, so the window stays until "戻る" hides it.
    event->ignore();
}

bool Pop_txt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_IME && event->type() == QEvent::MouseButtonPress) {
        // A click toggles the input method, with -1, and the press goes no further.
        Label_IME->setText(Ime_Switch(this, -1));
        return true;
    }
    if (watched == Text1 && event->type() == QEvent::InputMethod) {
        const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
        // Any committed character above U+00FF sets the label to "漢字"; answering false lets the
        // text edit still take the input.
        if (std::any_of(committed.begin(), committed.end(), [](QChar c) { return c.unicode() > 0xff; }))
            Label_IME->setText(QStringLiteral("漢字"));
        return false;
    }
    if (watched == Text1->viewport()) {
        // Files dragged over the text show that they could be copied;
        // dropping them changes nothing.
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // A DragEnter event is also a QDragMoveEvent, so the one cast serves both kinds.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop:
            // The drop is accepted and consumed, so the text edit never inserts the dropped URLs.
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
