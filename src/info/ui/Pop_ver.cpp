/*
 * The information window. The constructor builds the widgets and a menu bar whose actions each
 * forward to VerCommands, and commands_ is given a callback that opens the Pop_txt editor, created
 * on first use, without a modal wait and read-only when asked. Main fills in the information text,
 * sizes and places the window, then waits in showAndWait until waiting_ is cleared by "戻る", the
 * title bar's close, or endProgram. endProgram also emits programEnding when removal or an update
 * answers that the program is to end.
 */
#include "info/ui/Pop_ver.h"

#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"
#include "info/InfoText.h"
#include "info/ProgramUpdate.h"
#include "info/ui/Pop_txt.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kDesignWidth = 9465;
constexpr double kFontPoints = 12;
constexpr double kTextPoints = 9.75;

// A double-click on this line opens the home page.
const QString kCopyright = QStringLiteral("Copyright (C) R3817 TIF PDF Tavrin");

QFont fixedGothic(double points)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

QLabel* clickableLabel(const char* name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

Pop_ver::Pop_ver(const Services& services, RunningProgram program)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services_(services)
    , commands_(services, std::move(program), [this](const EditorRequest& request) {
        // The text is copied because Main takes a reference it writes to, and the edited text that
        // comes back is dropped; modal 0 and IME -1 only show the input method's state.
        QString text = request.text;
        editor().Main(text, request.file, request.caption, 0, request.locked ? 1 : 0, -1);
    })
{
    setObjectName(QStringLiteral("Pop_ver"));
    setWindowTitle(QStringLiteral("ソフトウェア情報"));
    setFont(proportionalGothic(kFontPoints));

    auto* Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::HLine);
    Label1 = clickableLabel("Label1", kCopyright, this);
    EULA = clickableLabel("EULA", QStringLiteral("OSのライセンス契約書"), this);
    Label1->installEventFilter(this);
    EULA->installEventFilter(this);
    Command2 = plainButton("Command2", QStringLiteral("exe 更新"), this);
    auto* Command1 = plainButton("Command1", QStringLiteral("戻る"), this);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFont(fixedGothic(kTextPoints));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The minimum width is the design width less 180 twips, both converted to pixels.
    Text1->setMinimumWidth(twipsToPixels(kDesignWidth) - twipsToPixels(180));

    auto* labels = new QHBoxLayout;
    labels->addWidget(Label1, 1);
    labels->addWidget(EULA);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(labels);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
    // With a fixed size the window follows the layout's size hint, so adjustSize in Main fits it
    // to the text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildMenus();

    connect(Command1, &QPushButton::clicked, this, &Pop_ver::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pop_ver::Command2_Click);
}

// Defined here, where Pop_txt is a complete type, so that the unique_ptr can delete the editor.
Pop_ver::~Pop_ver() = default;

void Pop_ver::buildMenus()
{
    auto* bar = new QMenuBar(this);
    // Adds an action straight to the bar, not to a menu, names it and connects it; the action is
    // returned so that the startup and desktop entries can be hidden later.
    const auto command = [this, bar](const QString& caption, const char* name, auto slot) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mStartup_ = command(QStringLiteral("【ｽﾀｰﾄｱｯﾌﾟ】"), "m_startup", [this] { commands_.startup(); });
    mDesktop_ = command(QStringLiteral("【ﾃﾞｽｸﾄｯﾌﾟ】"), "m_desktop", [this] { commands_.desktop(); });
    command(QStringLiteral("【ｱﾌﾟﾘｹｰｼｮﾝ削除】"), "m_remove", [this] {
        // The program ends only when removeApplication answers true.
        if (commands_.removeApplication())
            endProgram();
    });
    command(QStringLiteral("Readme "), "m_readme", [this] { commands_.readme(); });
    QMenu* support = bar->addMenu(QStringLiteral("サポート"));
    support->setObjectName(QStringLiteral("m_support"));
    const std::pair<QString, SupportPage> pages[] = {
        { QStringLiteral("ホームページ"), SupportPage::Home },
        { QStringLiteral("マニュアル"), SupportPage::Manual },
        { QStringLiteral("ヘルプ"), SupportPage::Help },
    };
    for (const auto& [caption, page] : pages)
        support->addAction(caption, this, [this, page] { commands_.supportPage(page); });
    command(QStringLiteral("【ログ-EXE】"), "m_log", [this] { commands_.errorLog(); });
    command(QStringLiteral("【DOS】"), "m_dos", [this] { commands_.commandPrompt(); });
    layout()->setMenuBar(bar);
}

Pop_txt& Pop_ver::editor()
{
    // The editor is made on the first request and kept until the window is destroyed.
    if (!editor_)
        editor_ = std::make_unique<Pop_txt>(services_);
    return *editor_;
}

void Pop_ver::Main(const QString& SUBJECT, QWidget* Frm, int DeskTop, int startup, int FormCenter)
{
    // Zero hides the startup and desktop menus.
    mStartup_->setVisible(startup != 0);
    mDesktop_->setVisible(DeskTop != 0);
    Msg = SUBJECT;
    const RunningProgram& program = commands_.program();
    Text1->setPlainText(infoText(Msg, program.executable));
    const int lines = Text1->document()->blockCount();
    // The height is the line spacing times the lines plus one, plus both frames; for example, 10
    // lines at 18 px with a 1 px frame give 18×11+2 = 200 px.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * (lines + 1) + 2 * Text1->frameWidth());
    // When an update is not possible only a tooltip is added; the button stays enabled.
    if (!programUpdatePossible(program.executable))
        Command2->setToolTip(kUpdateThroughPackages);
    adjustSize();
    // Without Frm the window is centred on the screen.
    if (FormCenter != 0 || !Frm)
        Center_On_Screen(this);
    else
        Center_Over(this, Frm);

    // Esc only hides the window; the wait goes on until 戻る.
    waiting_ = true;
    showAndWait(
        *this, false, [this] { return waiting_; },
        [this] {
            raise();
            activateWindow();
        });
    // The window is hidden after the wait as well, whichever way the wait ended.
    hide();
}

void Pop_ver::Command1_Click()
{
    waiting_ = false;
    hide();
}

void Pop_ver::Command2_Click()
{
    if (commands_.update())
        endProgram();
}

void Pop_ver::endProgram()
{
    waiting_ = false;
    hide();
    // The signal is emitted once waiting_ is cleared and the window hidden, so Main returns.
    Q_EMIT programEnding();
}

void Pop_ver::keyPressEvent(QKeyEvent* event)
{
    // Counts as plain only without Shift, Ctrl and Alt; other modifiers are not checked.
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool hides
        = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (plain && hides) {
        // The key stops here, so QDialog never applies a default button or rejects, and waiting_
        // stays set.
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Pop_ver::closeEvent(QCloseEvent* event)
{
    // The title bar's close ends the window as "戻る" does, so no wait is
    // left behind an invisible window.
    Command1_Click();
    event->accept();
}

bool Pop_ver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label1) {
            commands_.supportPage(SupportPage::Home);
            return true;
        }
        if (watched == EULA) {
            commands_.licence();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
