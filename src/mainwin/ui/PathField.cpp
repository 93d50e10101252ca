/*
 * Extends the read-only line edit so that a press leaves the whole text selected and a drag past
 * the system distance asks the drag source for file data.
 */
#include "mainwin/ui/PathField.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>

PathField::PathField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setDragEnabled(true);
}

void PathField::mousePressEvent(QMouseEvent* event)
{
    // Selected first, so that the press lands in the selection and the
    // field's own text drag can start from it.
    selectAll();
    QLineEdit::mousePressEvent(event);
    // The text is selected again after the base press, which moves the cursor, and the press point
    // is kept for measuring the drag distance.
    pressPosition_ = event->position().toPoint();
    selectAll();
}

void PathField::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts once the left button has moved at least the platform's start distance,
    // measured as the Manhattan length from the press point.
    const bool dragging = (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - pressPosition_).manhattanLength() >= QApplication::startDragDistance();
    if (dragging && dragSource_) {
        if (std::unique_ptr<QMimeData> data = dragSource_()) {
            auto* drag = new QDrag(this);
            // QDrag takes ownership of the data, exec runs until the drop ends, and this move is
            // not passed on.
            drag->setMimeData(data.release());
            drag->exec(kFileDragActions, Qt::CopyAction);
            return;
        }
    }
    QLineEdit::mouseMoveEvent(event);
}

void PathField::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

void PathField::keyPressEvent(QKeyEvent* event)
{
    // Insert is taken only when there is text; on an empty field it reaches the line edit as
    // usual.
    if (event->key() == Qt::Key_Insert && !text().isEmpty()) {
        Q_EMIT insertPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
