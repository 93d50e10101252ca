/*
 * Shows a message in one fixed-size, topmost window. The window widens to the longest line within
 * the screen, and lines still too long are elided. present fills, sizes, centres, shows and waits.
 * Timer1 counts a delay down in the caption, Timer2 widens the window again after loading, and
 * Timer3 raises it shortly after showing. unload stops every timer, hides the window and restores
 * its design state.
 */
#include "common/ui/Pop_msg.h"

#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace {

constexpr int kDesignWidth = 5790;
constexpr int kDesignHeight = 450;
constexpr int kTextLeft = 60;
constexpr int kTextTop = 60;
constexpr int kTextDesignWidth = 3975;
constexpr int kTextDesignHeight = 315;
constexpr int kLineHeight = 250;
constexpr int kLineMargin = 1000; // beside the longest line
constexpr int kTextMargin = 2000; // beside the text once the window is loaded
constexpr int kHeightMargin = 500; // below and above the text
constexpr int kScreenMargin = 600; // left free beside the widest window

// The first line of greatest character count wins; no lines or only empty ones give an empty
// string.
QString longestLine(const QStringList& lines)
{
    QString longest;
    for (const QString& line : lines) {
        if (line.size() > longest.size())
            longest = line;
    }
    return longest;
}

} // namespace

Pop_msg& Pop_msg::instance()
{
    // Never destroyed: as a static it would outlive the application.
    static Pop_msg* window = new Pop_msg;
    return *window;
}

Pop_msg::Pop_msg()
    : PopWindow(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint)
    , Text1(new QTextEdit(this))
{
    setObjectName(QStringLiteral("pop_msg"));
    Text1->setObjectName(QStringLiteral("Text1"));
    setFont(proportionalGothic(13.5));
    Text1->setFont(proportionalGothic(11.25));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->document()->setDocumentMargin(0);
    Text1->setBackgroundRole(QPalette::Button);
    Text1->viewport()->setBackgroundRole(QPalette::Button);
    previewKeysOf(Text1);

    Timer1.setInterval(1000);
    Timer2.setInterval(10);
    Timer2.setSingleShot(true);
    Timer3.setInterval(200);
    Timer3.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Pop_msg::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Pop_msg::Timer2_Timer);
    connect(&Timer3, &QTimer::timeout, this, &Pop_msg::Timer3_Timer);
    design();
}

void Pop_msg::Main(const QString& Msg, int WaitDelay, int Mdl, const QString& cap)
{
    instance().present(Msg, WaitDelay, Mdl, cap);
}

void Pop_msg::present(const QString& Msg, int WaitDelay, int Mdl, const QString& cap)
{
    if (!loaded_)
        load();
    // Lines split only on CR LF, so a lone LF stays inside a line.
    const QStringList lines = Msg.split(QStringLiteral("\r\n"));
    const QString longest = longestLine(lines);

    Text1->clear();
    // Only a window in its normal state is hidden for a modal show and has its countdown stopped.
    if (windowState() == Qt::WindowNoState) {
        // A shown window cannot be shown modally again.
        if (Mdl == 1)
            hide();
        Timer1.stop();
    }

    if (!longest.isEmpty()) {
        Timer2.stop();
        const int needed = textTwips(longest) + kLineMargin;
        const int width = std::min(std::max(pixelsToTwips(this->width()), needed), widestTwips());
        const int textHeight = kLineHeight * int(lines.size());
        setTextTwips(width, textHeight);
        setWindowTwips(width, textHeight + kHeightMargin);
    }

    Center_On_Screen(this);
    Dly = qint16(WaitDelay);
    setWindowTitle(cap);
    lines_ = lines;
    showMessage();

    // A delay of zero or less starts no countdown, so the message stays until Enter or closing
    // unloads it.
    if (Dly > 0) {
        QCoreApplication::processEvents();
        Timer1.start();
    }

    Timer3.start();
    if (Mdl == 1)
        showAndWait(true);
    else
        showAndWait(false, [this] { Set_Topmost(this, true); });
}

void Pop_msg::design()
{
    setWindowTitle(QStringLiteral("pop_msg"));
    setWindowTwips(kDesignWidth, kDesignHeight);
    Text1->setGeometry(twipsToPixels(kTextLeft), twipsToPixels(kTextTop), twipsToPixels(kTextDesignWidth),
        twipsToPixels(kTextDesignHeight));
    lines_.clear();
    Text1->clear();
    Text1->setToolTip(QString());
}

void Pop_msg::load()
{
    loaded_ = true;
    Timer2.start();
}

void Pop_msg::unload()
{
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    loaded_ = false;
    hide();
    design();
}

void Pop_msg::setWindowTwips(int width, int height)
{
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
}

void Pop_msg::setTextTwips(int width, int height)
{
    Text1->resize(twipsToPixels(width), twipsToPixels(height));
}

int Pop_msg::widestTwips() const
{
    const QScreen* shownOn = screen();
    // Without a screen, the design width is the limit.
    return shownOn ? pixelsToTwips(shownOn->availableGeometry().width()) - kScreenMargin : kDesignWidth;
}

void Pop_msg::showMessage()
{
    // The text box reaches past the window's right edge by its own left
    // offset; a line is centred in what stays visible.
    const int visible = width() - 2 * twipsToPixels(kTextLeft);
    const QFontMetrics metrics(Text1->font());
    QStringList lines = lines_;
    bool cut = false;
    for (QString& line : lines) {
        // Eliding keeps both ends of a line; when any line is cut, the tooltip carries the whole
        // text.
        const QString fitting = metrics.elidedText(line, Qt::ElideMiddle, visible);
        cut = cut || fitting != line;
        line = fitting;
    }
    Text1->setPlainText(lines.join(u'\n'));
    // Alignment applies to the selected blocks, so every line is selected to centre it. Moving the
    // cursor to the start then drops the selection.
    Text1->selectAll();
    Text1->setAlignment(Qt::AlignHCenter);
    Text1->moveCursor(QTextCursor::Start);
    Text1->setToolTip(cut ? lines_.join(u'\n') : QString());
}

int Pop_msg::textTwips(const QString& line) const
{
    // Measured in the window's font, a little larger than the text's own.
    return pixelsToTwips(QFontMetrics(font()).horizontalAdvance(line));
}

void Pop_msg::Timer1_Timer()
{
    // Each second the count drops and shows in the caption; at zero the window unloads.
    --Dly;
    if (Dly > 0) {
        setWindowTitle(QString::number(Dly));
        return;
    }
    unload();
}

void Pop_msg::Timer2_Timer()
{
    const QString longest = longestLine(lines_);
    if (longest.isEmpty())
        return;
    // Unlike present, this ignores the current width: the window takes the longest line plus 2000
    // twips within the screen's limit, so it can also narrow.
    const int wanted = textTwips(longest) + kTextMargin;
    const int width = std::min(wanted, widestTwips());
    setWindowTwips(width, pixelsToTwips(height()));
    setTextTwips(width, pixelsToTwips(Text1->height()));
    // Grown to one side only, it could reach past the screen.
    Center_On_Screen(this);
    showMessage();
}

void Pop_msg::Timer3_Timer()
{
    Set_Topmost(this, true);
}

bool Pop_msg::previewKey(QKeyEvent* key)
{
    if (!isEnter(key))
        return false;
    unload();
    return true;
}

void Pop_msg::keyPressEvent(QKeyEvent* event)
{
    // Enter unloads; every other key, Escape included, skips QDialog's handling.
    if (isEnter(event))
        unload();
    // Esc has no meaning here; anything else neither.
}

void Pop_msg::mousePressEvent(QMouseEvent*)
{
    // A click only hides the window; its timers keep running.
    hide();
}

void Pop_msg::closeEvent(QCloseEvent* event)
{
    // Closing unloads, so the next message starts from the design state.
    unload();
    event->accept();
}
