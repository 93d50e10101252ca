/*
 * Builds the progress window as a fixed-size dialog whose label shows the count and whose キャンセル
 * button, Esc and close box all only set a flag that the run reads through cancelled(). present()
 * sets the text on each call but captions, places and shows the window only while it is hidden, so
 * repeated updates never move it. The flag is never cleared, so each run needs a new window.
 */
#include "common/ui/ProgressWindow.h"

#include "common/ui/Placement.h"
#include "common/ui/WindowMetrics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Label1(new QLabel(this))
{
    setObjectName(QStringLiteral("pop_progress"));
    setFont(proportionalGothic(9));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // Room for the longest count, so that the window keeps its size.
    Label1->setMinimumWidth(twipsToPixels(3600));
    QPushButton* Command1 = plainButton("Command1", QStringLiteral("キャンセル"), this);
    connect(Command1, &QPushButton::clicked, this, &ProgressWindow::cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    // With SetFixedSize the dialog takes the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::present(const QString& text, const QString& title)
{
    Label1->setText(text);
    if (isVisible())
        return;
    setWindowTitle(title);
    QWidget* owner = QApplication::activeWindow();
    adjustSize();
    // The active window counts as an owner only when it is another, visible window, since there
    // would be nothing to centre over otherwise.
    if (owner && owner != this && owner->isVisible())
        Center_Over(this, owner);
    else
        Center_On_Screen(this);
    show();
    raise();
}

void ProgressWindow::cancel()
{
    cancelled_ = true;
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    // The window goes with the run it belongs to; closing it asks that run to stop.
    cancel();
    // Ignoring the close keeps the window up until its owner ends the progress, while cancelled()
    // answers true from here on.
    event->ignore();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc would otherwise reject and hide the dialog; here it only cancels, like the close box.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}
