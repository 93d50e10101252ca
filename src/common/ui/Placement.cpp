/*
 * Places windows by rules: each public routine hands place a Rule that turns an outer size and a
 * screen's available area into a top left corner. place sizes the window, finds the area of the
 * screen holding its owner, and moves it using an estimated frame. For a window not yet shown, it
 * also leaves a PlacedAgain filter that applies the same rule again at the first exposure. The
 * file also stores place and size in twips between runs, toggles staying on top and selects combo
 * entries.
 */
#include "common/ui/Placement.h"

#include "common/WholeFile.h"
#include "common/WindowPlacement.h"
#include "common/ui/WindowMetrics.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace {

// Where a window's outer top left corner goes, for its outer size and the
// available area of its screen.
using Rule = std::function<QPoint(const QSize& outer, const QRect& area)>;

// Object name of the PlacedAgain helpers, so place can find and delete one left by an earlier
// call.
const QString kPlacedAgain = QStringLiteral("r3817-placed-again");

bool normalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

TwipRect twipsOf(const QWidget* window)
{
    // TwipRect is filled in top, left, height, width order.
    return { pixelsToTwips(window->y()), pixelsToTwips(window->x()), pixelsToTwips(window->height()),
        pixelsToTwips(window->width()) };
}

QWidget* ownerOf(QWidget* window)
{
    if (QWidget* parent = window->parentWidget())
        return parent->window();
    // Without a parent, the owner is the active window, else the active modal widget, but only
    // when it is another window and is visible.
    for (QWidget* candidate : { QApplication::activeWindow(), QApplication::activeModalWidget() }) {
        if (candidate && candidate != window && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// The available area of the screen that holds the owner, else the window.
QRect areaFor(const QWidget* window, const QWidget* owner)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return screenAreaHolding(areas, (owner ? owner : window)->frameGeometry().center());
}

QMargins marginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return { inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom() };
}

// The frame the window manager adds: the window's own once it has been
// shown, else its owner's (its windows share one decoration), else none.
QMargins frameOf(const QWidget* window, const QWidget* owner)
{
    const QMargins own = marginsOf(window);
    // A window not yet shown has zero margins, so the owner's are borrowed in that case.
    if (!own.isNull() || !owner)
        return own;
    return marginsOf(owner);
}

// The size a window will show with: its layout's, or its size hint's where
// nothing has sized it (what showing it would do, done earlier).
void takeRealSize(QWidget* window)
{
    if (window->isVisible())
        return;
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    // WA_Resized marks a size already set by a caller; adjustSize would replace it, so it runs
    // only without one.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
}

// Places the window once more by its rule when it first appears, when its
// frame is the one the window manager drew.
class PlacedAgain : public QObject {
public:
    PlacedAgain(QWidget* window, Rule rule, const QRect& area)
        : QObject(window)
        , window_(window)
        , rule_(std::move(rule))
        , area_(area)
    {
        setObjectName(kPlacedAgain);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The native window exists only once shown, so the filter is put on it at Show. Expose
        // events arrive on that QWindow, not on the widget.
        if (watched == window_ && event->type() == QEvent::Show) {
            if (QWindow* handle = window_->windowHandle())
                handle->installEventFilter(this);
        } else if (watched != window_ && event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            const QRect outer = window_->frameGeometry();
            const QPoint wanted = rule_(outer.size(), area_);
            if (wanted != outer.topLeft())
                window_->move(wanted);
            // The helper deletes itself after the first exposure, so the rule is applied one extra
            // time only.
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    Rule rule_;
    QRect area_;
};

void place(QWidget* window, QWidget* owner, const Rule& rule)
{
    takeRealSize(window);
    const QRect area = areaFor(window, owner);
    // For example, a 400×300 window whose frame adds 1, 30, 1 and 1 pixels is placed as a 402×331
    // outer box.
    window->move(rule(window->size().grownBy(frameOf(window, owner)), area));
    // Removing earlier direct-child helpers leaves at most one, which holds the latest rule.
    for (QObject* earlier : window->findChildren<QObject*>(kPlacedAgain, Qt::FindDirectChildrenOnly))
        delete earlier;
    if (!window->isVisible())
        new PlacedAgain(window, rule, area);
}

} // namespace

void Center_On_Screen(QWidget* window)
{
    if (!normalState(window))
        return;
    place(window, ownerOf(window), [](const QSize& outer, const QRect& area) {
        return windowKeptWithin(windowCentred(area, outer), outer, area);
    });
}

void Center_Over(QWidget* window, QWidget* owner)
{
    if (owner->isMinimized() || !normalState(window))
        return;
    const QRect over = owner->frameGeometry();
    place(window, owner, [over](const QSize& outer, const QRect& area) {
        return windowKeptWithin(windowCentred(over, outer), outer, area);
    });
}

void placeBeside(QWidget* window, QWidget* owner)
{
    if (!owner)
        owner = ownerOf(window);
    if (!owner || owner->isMinimized()) {
        Center_On_Screen(window);
        return;
    }
    // The owner's frame is captured now, so the second placement uses where the owner stood at
    // this call.
    const QRect beside = owner->frameGeometry();
    place(window, owner, [beside](const QSize& outer, const QRect& area) { return windowBeside(beside, outer, area); });
}

void keepOnScreen(QWidget* window)
{
    if (!normalState(window))
        return;
    place(window, nullptr, [window](const QSize& outer, const QRect& area) {
        // This rule reads the window's frame at each call, so the second placement keeps the
        // window wherever it then stands.
        return windowKeptWithin(window->frameGeometry().topLeft(), outer, area);
    });
}

void Set_Topmost(QWidget* window, bool topmost)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (flags != window->windowFlags()) {
        // setWindowFlags would hide the window (ending a modal dialog's
        // loop); the native window takes the new flag as it stands.
        window->overrideWindowFlags(flags);
        if (QWindow* handle = window->windowHandle())
            handle->setFlags(flags);
    }
    window->show();
    if (topmost)
        window->raise();
}

void Save_Window_Placement(const Services& services, QWidget* window, QString& fileName)
{
    if (window->isMinimized())
        return;
    fileName = windowPlacementPath(services, fileName);
    windowPlacementWrite(services, fileName, twipsOf(window));
}

void Load_Window_Placement(const Services& services, QWidget* window, QString& fileName)
{
    fileName = windowPlacementPath(services, fileName);
    QStringList lines;
    int count = 0;
    FileLoad_Line(services, fileName, lines, count);
    if (lines.isEmpty())
        return;
    const QScreen* shownOn = window->screen();
    const QRect screen = shownOn ? shownOn->geometry() : QRect();
    // A window whose minimum and maximum sizes are equal cannot be resized, so only its place is
    // restored.
    const bool sizable = window->minimumSize() != window->maximumSize();
    const TwipRect placed = windowPlacementApply(
        lines, twipsOf(window), pixelsToTwips(screen.height()), pixelsToTwips(screen.width()), sizable);
    window->move(twipsToPixels(placed.left), twipsToPixels(placed.top));
    if (sizable)
        window->resize(twipsToPixels(placed.width), twipsToPixels(placed.height));
    // The stored place may lie beyond the current screen, so the window is pulled back within its
    // available area.
    keepOnScreen(window);
}

void Select_Combo_Item(QComboBox* combo, const QString& text)
{
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        combo->setCurrentIndex(found);
        return;
    }
    // With no exact match, an empty combo stays without a selection; an editable one still shows
    // the text.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    if (combo->isEditable())
        combo->setEditText(text);
}
