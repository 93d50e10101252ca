/*
 * Checks showAndWait, which shows a window and runs events until the window is hidden, until an
 * optional predicate turns false, or until the window is deleted. When asked, it applies
 * application modality only for the length of the wait.
 */
#include "common/ui/WindowWait.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

// The one way every window is waited for: shown, modal while the caller
// waits when asked, and the caller goes on once the window is done with.
TEST(WindowWait, AModalWindowIsWaitedForUntilItIsHidden)
{
    QDialog window;
    // Starts non-modal, so the check fails if the timer never runs.
    Qt::WindowModality whileShown = Qt::NonModal;
    QTimer::singleShot(50, &window, [&] {
        whileShown = window.windowModality();
        window.hide();
    });
    showAndWait(window, true);
    EXPECT_EQ(whileShown, Qt::ApplicationModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal) << "the window's own modality is back";
}

TEST(WindowWait, TheWindowsOwnEndOutlastsItsBeingHidden)
{
    QDialog window;
    bool open = true;
    bool hiddenWhileWaited = false;
    QTimer::singleShot(20, &window, [&] { window.hide(); });
    // The predicate stays true until here, so the wait outlives the window being hidden at 20 ms.
    QTimer::singleShot(80, &window, [&] {
        hiddenWhileWaited = !window.isVisible();
        open = false;
    });
    bool shownFirst = false;
    showAndWait(
        window, false, [&] { return open; }, [&] { shownFirst = window.isVisible(); });
    EXPECT_TRUE(shownFirst);
    EXPECT_TRUE(hiddenWhileWaited);
    EXPECT_FALSE(open);
}

TEST(WindowWait, AWindowDeletedWhileWaitedForEndsTheWait)
{
    QPointer<QDialog> window = new QDialog;
    // Timed on qApp rather than the window, since the window itself is what gets deleted.
    QTimer::singleShot(20, qApp, [window] { delete window; });
    showAndWait(*window, true, [] { return true; });
    EXPECT_TRUE(window.isNull());
}
