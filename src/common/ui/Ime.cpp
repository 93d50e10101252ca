/*
 * Reads and sets a window's Japanese input method state through the ImhLatinOnly hint of its focus
 * control. It builds the state text from that state and from the Caps Lock lights listed under
 * /sys/class/leds. Ime_Switch changes the hint and then reports; Ime_Label only reports.
 */
#include "common/ui/Ime.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace {

QWidget* imeTarget(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

bool imeOpen(const QWidget* target)
{
    // The input method counts as open only when the control accepts input methods and lacks the
    // Latin-only hint. A control that refuses input methods reads as closed whatever its hints.
    return target->testAttribute(Qt::WA_InputMethodEnabled) && !(target->inputMethodHints() & Qt::ImhLatinOnly);
}

void setImeOpen(QWidget* target, bool open)
{
    Qt::InputMethodHints hints = target->inputMethodHints();
    hints.setFlag(Qt::ImhLatinOnly, !open);
    target->setInputMethodHints(hints);
    // The running input method reads only the focused control's hints, so it is told to read them
    // again only when the target holds the focus.
    if (target->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

// Qt does not tell the lock keys' state; the keyboards' Caps Lock lights do.
bool capsLockOn()
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& led : leds.entryList({ QStringLiteral("*::capslock") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile brightness(leds.filePath(led + QStringLiteral("/brightness")));
        // Any one keyboard whose light reads "1" counts as Caps Lock on. No light found, or none
        // readable, counts as off.
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed() == "1")
            return true;
    }
    return false;
}

} // namespace

QString Ime_Switch(QWidget* window, int mode)
{
    QWidget* target = imeTarget(window);
    switch (mode) {
    case -1:
        setImeOpen(target, !imeOpen(target));
        break;
    case 0:
    case 1:
        setImeOpen(target, mode == 1);
        break;
    default:
        break;
    }
    return imeStateText(imeOpen(target), capsLockOn());
}

QString Ime_Label(QWidget* control)
{
    return imeStateText(imeOpen(imeTarget(control->window())), capsLockOn());
}

QString imeStateText(bool open, bool capsLock)
{
    const QString letters = capsLock ? QStringLiteral("ANK") : QStringLiteral("ank");
    // For example, open with Caps Lock off gives "漢a": only the first letter follows the
    // ideograph.
    return open ? QStringLiteral("漢") + letters.at(0) : letters;
}
