#include "common/ui/WindowWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// How often the wait asks whether the window is done with.
constexpr int kLookMs = 10;

} // namespace

void showAndWait(QWidget& window, bool modal, const std::function<bool()>& open, const std::function<void()>& shown)
{
    const QPointer<QWidget> watched(&window);
    const Qt::WindowModality before = window.windowModality();
    window.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    window.show();
    if (shown)
        shown();
    // A window done with at once (a notice left showing) is drawn before
    // its caller goes on.
    QCoreApplication::processEvents();
    const auto waiting = [&] { return watched && (open ? open() : watched->isVisible()); };
    if (waiting()) {
        QEventLoop loop;
        QTimer look;
        look.setInterval(kLookMs);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!waiting())
                loop.quit();
        });
        look.start();
        loop.exec(modal ? QEventLoop::DialogExec : QEventLoop::AllEvents);
    }
    // The modality is the window's own again, for whoever shows it next.
    if (watched && !watched->isVisible())
        watched->setWindowModality(before);
}
