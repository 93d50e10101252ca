#include "common/ui/Placement.h"

#include "common/WholeFile.h"
#include "common/WindowPlacement.h"
#include "common/ui/WindowMetrics.h"

#include <QComboBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

bool normalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect screenArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->geometry() : QRect();
}

TwipRect twipsOf(const QWidget* window)
{
    return { Pixels_To_Twips(window->y()), Pixels_To_Twips(window->x()), Pixels_To_Twips(window->height()),
        Pixels_To_Twips(window->width()) };
}

} // namespace

void Center_On_Screen(QWidget* window)
{
    if (!normalState(window))
        return;
    const QRect screen = screenArea(window);
    const QSize outer = window->frameGeometry().size();
    window->move(
        screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2);
}

void Center_Over(QWidget* window, QWidget* owner)
{
    if (owner->isMinimized() || !normalState(window))
        return;
    const QRect over = owner->frameGeometry();
    const QSize outer = window->frameGeometry().size();
    window->move(over.x() + (over.width() - outer.width()) / 2, over.y() + (over.height() - outer.height()) / 2);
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

void Save_Window_Placement(QWidget* window, QString& fileName)
{
    if (window->isMinimized())
        return;
    fileName = Window_Placement_Path(fileName);
    Window_Placement_Write(fileName, twipsOf(window));
}

void Load_Window_Placement(QWidget* window, QString& fileName)
{
    fileName = Window_Placement_Path(fileName);
    QStringList lines;
    int count = 0;
    FileLoad_Line(fileName, lines, count);
    if (lines.isEmpty())
        return;
    const QRect screen = screenArea(window);
    const bool sizable = window->minimumSize() != window->maximumSize();
    const TwipRect placed = Window_Placement_Apply(
        lines, twipsOf(window), Pixels_To_Twips(screen.height()), Pixels_To_Twips(screen.width()), sizable);
    window->move(Twips_To_Pixels(placed.left), Twips_To_Pixels(placed.top));
    if (sizable)
        window->resize(Twips_To_Pixels(placed.width), Twips_To_Pixels(placed.height));
}

void Select_Combo_Item(QComboBox* combo, const QString& text)
{
    const int found = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        combo->setCurrentIndex(found);
        return;
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    if (combo->isEditable())
        combo->setEditText(text);
}
