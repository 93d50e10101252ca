/*
 * Builds the main window's controls at fixed twip positions and passes each button, menu item and
 * key to MainActions. MainActions does the work and reports back through signals that fill the
 * path field, the format list and the status bar. The constructor builds the controls, then the
 * menus, then the connections, because the connections and the key filter need both to exist. A
 * filter on the window and on every child catches unmodified letter keys first. Resizing moves the
 * five right-hand buttons and stretches the path field, and closing saves the placement and then
 * emits closed.
 */
#include "mainwin/ui/Form1.h"

#include "common/Versions.h"
#include "common/ui/AppIcon.h"
#include "common/ui/ElidedLabel.h"
#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"
#include "info/ui/Pop_ver.h"
#include "mainwin/ui/Form3.h"
#include "mainwin/ui/PathField.h"
#include "settings/Launchers.h"
#include "settings/ui/Form2.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The window's design, in twips.
constexpr int kDesignWidth = 8415;
constexpr int kMinimumWidth = 8280;
constexpr int kCentralHeight = 870;
constexpr int kStatusHeight = 375;
constexpr int kRightMargin = 180;
constexpr int kRow1Top = 60;
constexpr int kRow1Height = 360;
constexpr int kRow2Top = 480;
constexpr int kRow2Height = 330;
constexpr int kIconLeft = 60;
constexpr int kIconSize = 480;
constexpr int kFieldLeft = 600;
constexpr int kCommand1Left = 4380;
constexpr int kCommand1Width = 735;
constexpr int kCommand1Step = 780;
constexpr double kFontPoints = 9;

// Converts design twips to pixels. A twip is 1/1440 inch, so at 96 dots per inch, 8415 twips come
// to 561 pixels.
int px(int twips)
{
    return twipsToPixels(twips);
}

// Every button sits on row 1 with row 1's height; only the left edge and the width vary.
QPushButton* button(const QString& caption, const QString& name, int left, int width, QWidget* parent)
{
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(name);
    pushButton->setGeometry(px(left), px(kRow1Top), px(width), px(kRow1Height));
    return pushButton;
}

} // namespace

Form1::Form1(Context& context, QWidget* parent)
    : QMainWindow(parent)
    , context_(context)
    , actions_(context)
{
    setWindowTitle(QString::fromUtf16(kMainWindowCaption));
    setFont(proportionalGothic(kFontPoints));
    buildControls();
    buildMenus();
    connectActions();

    // Load: the height taken now stays; the width never drops below the minimum.
    statusBar()->setFixedHeight(px(kStatusHeight));
    // The height is the menu bar's preferred height plus the central area and the status bar.
    resize(px(kDesignWidth), menuBar()->sizeHint().height() + px(kCentralHeight) + px(kStatusHeight));
    // fixedHeight_ records that sum so the window can never grow taller; the placement is loaded
    // only after the height is locked.
    fixedHeight_ = height();
    setFixedHeight(fixedHeight_);
    setMinimumWidth(px(kMinimumWidth));
    Load_Window_Placement(context.services, this, placementFile_);
}

Form1::~Form1() = default;

void Form1::Main(const QString& name)
{
    actions_.Main(name);
    // The tool menus are set before the window is shown, and focus goes to the path field once the
    // window is visible.
    showPdfToolMenus();
    show();
    text1_->setFocus();
}

void Form1::File_Name_Change()
{
    actions_.File_Name_Change();
}

QString Form1::pathText() const
{
    return text1_->text();
}

void Form1::buildControls()
{
    auto* central = new QWidget(this);
    central->setFixedHeight(px(kCentralHeight));
    setCentralWidget(central);

    picture1_ = new QFrame(central);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFrameShape(QFrame::HLine);
    picture1_->setFrameShadow(QFrame::Sunken);
    // A 2-pixel sunken line along the top, which resizeEvent keeps as wide as the window.
    picture1_->setGeometry(0, 0, px(kDesignWidth), 2);

    image1_ = new QLabel(central);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(appIcon().pixmap(px(kIconSize)));
    image1_->setGeometry(px(kIconLeft), px(kRow1Top), px(kIconSize), px(kIconSize));

    combo2_ = new QComboBox(central);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    // The entries come from MainActions::kFormats, so the list and the actions share the same
    // format words.
    combo2_->addItems(MainActions::kFormats);
    combo2_->setGeometry(px(kFieldLeft), px(kRow1Top), px(1140), px(kRow1Height));

    command2_ = button(QStringLiteral("変換"), QStringLiteral("Command2"), 1770, 735, central);
    command3_ = button(QStringLiteral("Name↓"), QStringLiteral("Command3"), 2535, 795, central);
    command4_ = button(QStringLiteral("CLip↓"), QStringLiteral("Command4"), 3360, 795, central);
    const QStringList captions = { QStringLiteral("表示"), QStringLiteral("Mail"), QStringLiteral("保存"),
        QStringLiteral("削除"), QStringLiteral("終了") };
    // Five buttons start at 4380 twips and step by 780. The fifth starts at 7500 and ends at 8235,
    // which is the design width of 8415 less the 180-twip right margin.
    for (int i = 0; i < int(command1_.size()); ++i) {
        command1_[i] = button(captions.at(i), QStringLiteral("Command1_%1").arg(i), kCommand1Left + kCommand1Step * i,
            kCommand1Width, central);
    }

    text1_ = new PathField(central);
    text1_->setObjectName(QStringLiteral("Text1"));
    // The field runs from 600 twips to the right margin, so it is 8415 minus 600 minus 180, or
    // 7635 twips, wide.
    text1_->setGeometry(px(kFieldLeft), px(kRow2Top), px(kDesignWidth - kFieldLeft - kRightMargin), px(kRow2Height));

    // A long path leaves out its middle, so the size at the end stays visible.
    statusBar1_ = new ElidedLabel(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(statusBar1_, 1);

    // Tab moves left to right along the first row and then to the path field; each pair links the
    // previous control to the next.
    QWidget* order[] = { combo2_, command2_, command3_, command4_, command1_[0], command1_[1], command1_[2],
        command1_[3], command1_[4], text1_ };
    for (qsizetype i = 1; i < qsizetype(std::size(order)); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::buildMenus()
{
    // Each item goes straight onto the menu bar as an action with no dropdown, so a click triggers
    // it directly.
    const auto menu = [this](const QString& caption, const char* name) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mFileIdxShow_ = menu(QStringLiteral("【設定】"), "m_file_idx_show");
    mView2_ = menu(QStringLiteral("Viewer-II"), "m_View2");
    mAngo_ = menu(QStringLiteral("セキュリティ"), "m_Ango");
    mSelect_ = menu(QStringLiteral("ページ抽出"), "m_select");
    mHelp_ = menu(QStringLiteral("【ﾍﾙﾌﾟ】"), "m_help");
}

void Form1::connectActions()
{
    // MainActions drives the display: the file name, the chosen format and the status text all
    // arrive by signal.
    connect(&actions_, &MainActions::fileNameChanged, text1_, &QLineEdit::setText);
    connect(&actions_, &MainActions::formatChanged, combo2_,
        [this](const QString& word) { Select_Combo_Item(combo2_, word); });
    connect(&actions_, &MainActions::statusChanged, statusBar1_, &ElidedLabel::setText);
    // A format the user picks in the list goes back to MainActions.
    connect(combo2_, &QComboBox::currentTextChanged, &actions_, &MainActions::selectFormat);

    connect(command2_, &QPushButton::clicked, &actions_, &MainActions::convert);
    // Name↓ and Insert in the path field both lead to File_Name_Change.
    connect(command3_, &QPushButton::clicked, this, &Form1::File_Name_Change);
    connect(command4_, &QPushButton::clicked, &actions_, &MainActions::clip);
    // Each of the five buttons captures its own index, and command1 turns that index into the
    // action.
    for (int i = 0; i < int(command1_.size()); ++i)
        connect(command1_[i], &QPushButton::clicked, this, [this, i] { command1(i); });

    // Dragging from the path field asks MainActions for the drag data at the moment the drag
    // starts.
    text1_->setDragSource([this] { return actions_.dragData(); });
    connect(text1_, &PathField::insertPressed, this, &Form1::File_Name_Change);
    connect(text1_, &PathField::doubleClicked, &actions_, &MainActions::openFolder);
    connect(mFileIdxShow_, &QAction::triggered, this, &Form1::openSettings);
    connect(mView2_, &QAction::triggered, &actions_, &MainActions::viewerII);
    connect(mAngo_, &QAction::triggered, &actions_, &MainActions::pdfSecurity);
    connect(mSelect_, &QAction::triggered, this, &Form1::openPageExtraction);
    connect(mHelp_, &QAction::triggered, this, &Form1::openHelp);

    // The filter covers the window and each child that exists now, so it has to come after
    // buildControls; widgets made later are not filtered.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void Form1::command1(int index)
{
    text1_->setFocus();
    // Indexes follow the captions: 0 is 表示, 1 is Mail, 2 is 保存, 3 is 削除 and 4 is 終了. Any other
    // index also quits.
    switch (index) {
    case 0:
        actions_.show();
        break;
    case 1:
        actions_.mail();
        break;
    case 2:
        actions_.save();
        break;
    case 3:
        // The window closes only when deleteFile answers true.
        if (actions_.deleteFile())
            close();
        break;
    default:
        // 終了 tells MainActions first and then closes the window, whose closeEvent emits closed.
        actions_.quit();
        close();
        break;
    }
}

void Form1::openSettings()
{
    // A new settings window is made on the stack each time. Once its Main returns, the menus
    // follow whatever tool path the settings now hold.
    Form2 window(context_, settingsWindows_, this);
    window.Main();
    showPdfToolMenus();
}

void Form1::openPageExtraction()
{
    // The window is made once. Its source lambda asks MainActions for the current path on every
    // call, so later file changes are seen. The signal is connected only here, so it is never
    // connected twice.
    if (!form3_) {
        form3_ = std::make_unique<Form3>(
            context_, [this] { return actions_.currentPath(); }, this);
        connect(&form3_->extraction(), &PageExtraction::sourceReplaced, &actions_, &MainActions::showSize);
    }
    form3_->Main();
}

void Form1::openHelp()
{
    if (!popVer_) {
        // The information window gets the running program's path and its arguments without the
        // program name; its programEnding closes this window.
        popVer_ = std::make_unique<Pop_ver>(context_.services,
            RunningProgram { QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1) });
        connect(popVer_.get(), &Pop_ver::programEnding, this, &QWidget::close);
    }
    popVer_->Main(windowTitle() + QStringLiteral(" Ver") + App_Version(), this, 1, 1, 0);
}

void Form1::showPdfToolMenus()
{
    // One check of the PDF tool decides whether both the security item and the page extraction
    // item are shown.
    const bool present = actions_.pdfToolPresent();
    mAngo_->setVisible(present);
    mSelect_->setVisible(present);
}

bool Form1::windowKey(int key)
{
    // M acts as the Mail button, C and L copy like CLip↓, and N and A run File_Name_Change like
    // Name↓. Returning true marks the key as used.
    switch (key) {
    case Qt::Key_M:
        command1(1);
        return true;
    case Qt::Key_C:
    case Qt::Key_L:
        actions_.clip();
        return true;
    case Qt::Key_N:
    case Qt::Key_A:
        File_Name_Change();
        return true;
    default:
        return false;
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key counts only when Shift, Ctrl and Alt are all released, so Ctrl+C still reaches the
        // focused control.
        const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // A handled key is consumed before the watched control sees it; every other event follows
        // the normal path.
        if (!(key->modifiers() & held) && windowKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A minimized, maximized or full-screen window is left alone; only a normal window is laid out
    // again.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const int clientWidth = width();
    const int buttonWidth = command1_[0]->width();
    // The row is anchored to the right edge. For example, a width of 600, buttons of 49 and a
    // margin of 12 pixels give a left edge of 600 minus 245 minus 12, which is 343. The buttons
    // then start at 343, 392 and so on up to 539, and the last one ends at 588.
    const int left = clientWidth - 5 * buttonWidth - px(kRightMargin);
    for (int i = 0; i < int(command1_.size()); ++i)
        command1_[i]->move(left + buttonWidth * i, command1_[i]->y());
    // The path field keeps its left edge and stretches to the right margin.
    text1_->resize(clientWidth - text1_->x() - px(kRightMargin), text1_->height());
    picture1_->resize(clientWidth, picture1_->height());
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The placement is saved before the base handler runs, and closed is emitted last.
    Save_Window_Placement(context_.services, this, placementFile_);
    QMainWindow::closeEvent(event);
    Q_EMIT closed();
}
