#pragma once

#include <QLineEdit>
#include <QMimeData>
#include <QPoint>

#include <functional>
#include <memory>

// The main window's read-only path field: a press selects the whole text,
// Insert and a double click are announced, and dragging the text drags the
// file itself (copy only) whenever the drag source offers it; otherwise the
// drag is the ordinary text drag.
class PathField : public QLineEdit {
    Q_OBJECT

public:
    using DragSource = std::function<std::unique_ptr<QMimeData>()>;

    // The drop actions a file drag offers.
    static constexpr Qt::DropActions kFileDragActions = Qt::CopyAction;

    explicit PathField(QWidget* parent = nullptr);

    void setDragSource(DragSource source) { dragSource_ = std::move(source); }

Q_SIGNALS:
    void insertPressed();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DragSource dragSource_;
    QPoint pressPosition_;
};
