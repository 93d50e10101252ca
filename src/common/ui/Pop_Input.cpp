/*
 * One prompt window, hidden between uses, serves the whole program. Main stores the caller's
 * services and calls ask, which fills the prompt, sizes and places the window, then waits in
 * showAndWait. The buttons, menu and keys end the wait through end or finish, which set RET_MSG to
 * "OK" or "NG". ask then copies the box's text back into TXT. Timer2 refreshes the input method
 * label and, on its first tick in each prompt, selects the box's text.
 */
#include "common/ui/Pop_Input.h"

#include "common/ClipText.h"
#include "common/DateText.h"
#include "common/MsgBox.h"
#include "common/ui/Ime.h"
#include "common/ui/Placement.h"
#include "common/ui/TextBox.h"
#include "common/ui/WindowMetrics.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

// Design sizes in twips; twipsToPixels converts them where the window is sized.
constexpr int kDesignWidth = 5205;
constexpr int kDesignHeight = 1290;
constexpr int kHeight = 1980;
constexpr int kTextNarrower = 240; // the box against the window
constexpr int kTextMargin = 500; // beside the initial text
constexpr int kMargin = 8; // pixels around the controls
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 26;
constexpr int kRowHeight = 24;

bool isPlainEscape(const QKeyEvent* event)
{
    // For Escape with Shift, Ctrl or Alt, previewKey ends the prompt as "NG" without restoring the
    // initial text.
    return event->key() == Qt::Key_Escape
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

Pop_Input& Pop_Input::instance()
{
    // Never destroyed: as a static it would outlive the application.
    static Pop_Input* window = new Pop_Input;
    return *window;
}

Pop_Input::Pop_Input()
    : PopWindow(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , menu(new QMenuBar(this))
    , Picture2(new QWidget(this))
    , Label_IME(new QLabel(this))
    , Label1(new QLabel(this))
    , Text1(new QLineEdit(this))
    , Command5(plainButton("Command5", QStringLiteral("CLIP"), this))
    , Command3(plainButton("Command3", QStringLiteral("クリア"), this))
    , Command2(plainButton("Command2", QStringLiteral("貼付"), this))
    , Command1(plainButton("Command1", QStringLiteral("実行"), this))
    , Command4(plainButton("Command4", QStringLiteral("戻る"), this))
{
    setObjectName(QStringLiteral("pop_input"));
    setWindowTitle(QStringLiteral("文字入力"));
    setFont(proportionalGothic(11.25));
    Label_IME->setObjectName(QStringLiteral("Label_IME"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    QAction* m_Date = menu->addAction(QStringLiteral("日付"));
    m_Date->setObjectName(QStringLiteral("m_Date"));
    Picture2->setAutoFillBackground(true);
    Picture2->setBackgroundRole(QPalette::WindowText);

    connect(Command1, &QPushButton::clicked, this, &Pop_Input::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pop_Input::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Pop_Input::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Pop_Input::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Pop_Input::Command5_Click);
    connect(m_Date, &QAction::triggered, this, &Pop_Input::m_Date_Click);
    Label_IME->installEventFilter(this);
    previewKeysOf(Text1);

    // Timer1 does nothing itself: while it runs, the prompt is open.
    Timer1.setInterval(100);
    Timer2.setInterval(100);
    Timer2.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, &Pop_Input::Timer2_Timer);

    // The window is centred at its design size and then fixed at the taller kHeight. The design
    // width becomes the least width, so resizing never narrows it below that.
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    Center_On_Screen(this);
    Height_ = twipsToPixels(kHeight);
    Width_ = width();
    setFixedHeight(Height_);
    setMinimumWidth(Width_);
    layOut();
}

QString Pop_Input::Main(const Services& services, const QString& Promput, const QString& title, QString& TXT,
    int IME_Kanji, int PassWdFlg, int Front_View, int Modal)
{
    instance().services_ = &services;
    return instance().ask(Promput, title, TXT, IME_Kanji, PassWdFlg, Front_View, Modal);
}

QString Pop_Input::ask(
    const QString& Promput, const QString& title, QString& TXT, int IME_Kanji, int PassWdFlg, int Front_View, int Modal)
{
    // Clearing firstFocus_ for each prompt lets Timer2 select the new text once.
    firstFocus_ = false;
    Modal_Chk = Modal;
    ORG_TXT = TXT;

    Label1->setText(Promput);
    setWindowTitle(title);
    Text1->setText(TXT);
    // The box holds the focus when the window shows, so the input method
    // routines reach it from the start.
    Text1->setFocus();
    if (IME_Kanji == 1)
        Ime_Switch(Text1, 1);
    // Timer2 fires once, 100 ms later, after the window has shown.
    Timer2.start();
    Text1->setEchoMode(PassWdFlg == 1 ? QLineEdit::Password : QLineEdit::Normal);

    if (!TXT.isEmpty()) {
        // Example: a text 3000 twips wide wants 3500. The window widens only if that is more than
        // the box's width and less than the screen's width, so an over-long text leaves the width
        // as it was.
        const int wanted = textTwips(TXT) + kTextMargin;
        const QScreen* screen = this->screen();
        const int screenWidth = screen ? pixelsToTwips(screen->geometry().width()) : 0;
        if (wanted > pixelsToTwips(Text1->width()) && wanted < screenWidth)
            resize(twipsToPixels(wanted), height());
    }
    // Widened to one side, it could reach past the screen.
    keepOnScreen(this);

    // Set_Topmost also shows a modeless prompt before the wait; a modal prompt is never made
    // topmost.
    if (Modal != 1)
        Set_Topmost(this, Front_View != 0);

    Timer1.start();
    showAndWait(Modal == 1);

    // A cancel has already put ORG_TXT back into the box, so TXT then returns the initial text.
    TXT = Text1->text();
    if (Modal != 1)
        hide();
    return TXT;
}

void Pop_Input::end(const QString& answer)
{
    RET_MSG = answer;
    // Stopping Timer1 releases a modeless wait; a modal wait ends only when the window hides.
    Timer1.stop();
}

void Pop_Input::finish(const QString& answer)
{
    end(answer);
    if (Modal_Chk == 1)
        hide();
}

void Pop_Input::layOut()
{
    const int inner = width() - 2 * kMargin;
    const int menuHeight = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), menuHeight);
    Picture2->setGeometry(0, menuHeight, width(), 1);
    // Rows sit under the menu bar and Picture2's one-pixel line: the IME label with the prompt,
    // then the box, then the buttons.
    int y = menuHeight + kMargin / 2;
    Label_IME->setGeometry(kMargin, y, 40, kRowHeight);
    Label1->setGeometry(kMargin + 44, y, inner - 44, kRowHeight);
    y += kRowHeight;
    Text1->setGeometry(kMargin, y, width() - twipsToPixels(kTextNarrower), kRowHeight);
    y += kRowHeight + kMargin / 2;
    int x = kMargin;
    for (QPushButton* left : { Command5, Command3, Command2 }) {
        left->setGeometry(x, y, kButtonWidth, kButtonHeight);
        x += kButtonWidth + 4;
    }
    // Command4 sits at the right edge with Command1 to its left, while Command5, Command3 and
    // Command2 run from the left.
    x = width() - kMargin - kButtonWidth;
    for (QPushButton* right : { Command4, Command1 }) {
        right->setGeometry(x, y, kButtonWidth, kButtonHeight);
        x -= kButtonWidth + 4;
    }
}

int Pop_Input::textTwips(const QString& text) const
{
    return pixelsToTwips(QFontMetrics(Text1->font()).horizontalAdvance(text));
}

void Pop_Input::Command1_Click()
{
    finish(QStringLiteral("OK"));
}

void Pop_Input::Command2_Click()
{
    QString pasted = Clip_Get(*services_);
    // Only CR LF pairs are removed, joining the clipboard's lines into one line.
    pasted.remove(QStringLiteral("\r\n"));
    Text1->setText(pasted);
    Text1->setFocus();
}

void Pop_Input::Command3_Click()
{
    Text1->clear();
    Text1->setFocus();
}

void Pop_Input::Command4_Click()
{
    Text1->setText(ORG_TXT);
    finish(QStringLiteral("NG"));
}

void Pop_Input::Command5_Click()
{
    Clip_Text(*services_, Text1->text(), 2);
}

void Pop_Input::m_Date_Click()
{
    // The date goes in front of the existing text with an underscore, and the cursor moves to the
    // end.
    Text1->setText(Date_Text(QStringLiteral("YYYY_MMDD")) + u'_' + Text1->text());
    TBox_End(Text1);
}

void Pop_Input::Timer2_Timer()
{
    Label_IME->setText(Ime_Label(Text1));
    if (firstFocus_)
        return;
    TBox_SelAll(Text1);
    Text1->setFocus();
    firstFocus_ = true;
}

bool Pop_Input::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_IME && event->type() == QEvent::MouseButtonPress) {
        Label_IME->setText(Ime_Switch(this, -1));
        return true;
    }
    if (watched == Text1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::InputMethod))
        Timer2.start();
    return PopWindow::eventFilter(watched, event);
}

bool Pop_Input::previewKey(QKeyEvent* key)
{
    if (isEnter(key)) {
        Command1_Click();
        return true;
    }
    // Every Escape is consumed here, so the box never sees it.
    if (key->key() == Qt::Key_Escape) {
        if (isPlainEscape(key))
            Command4_Click();
        else
            end(QStringLiteral("NG"));
        return true;
    }
    return false;
}

void Pop_Input::keyPressEvent(QKeyEvent* event)
{
    // Any other Escape is swallowed, so QDialog never rejects and hides the window on it.
    if (isPlainEscape(event))
        Command4_Click();
    else if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void Pop_Input::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void Pop_Input::closeEvent(QCloseEvent* event)
{
    // The close box cancels like "戻る"; the window stays loaded.
    Command4_Click();
    // Ignoring the close keeps the single window for the next prompt.
    event->ignore();
}
