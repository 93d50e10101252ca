/*
 * Shared base of the program's pop-up windows. previewKeysOf routes one control's key presses
 * through eventFilter to the subclass's previewKey. showAndWait waits until a modal window hides,
 * or until a modeless one's Timer1 stops.
 */
#include "common/ui/PopWindow.h"

#include "common/ui/WindowWait.h"

#include <QKeyEvent>

PopWindow::PopWindow(Qt::WindowFlags flags)
    : QDialog(nullptr, flags)
{
}

void PopWindow::previewKeysOf(QWidget* control)
{
    previewed_ = control;
    control->installEventFilter(this);
}

bool PopWindow::isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

void PopWindow::showAndWait(bool modal, const std::function<void()>& shown)
{
    ::showAndWait(
        *this, modal, [this, modal] { return (modal && isVisible()) || (!modal && Timer1.isActive()); }, shown);
}

bool PopWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == previewed_ && event->type() == QEvent::KeyPress && previewKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
