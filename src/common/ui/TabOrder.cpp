/*
 * Collects the window's descendants that take Tab focus and sorts them by top edge. It then cuts
 * the list into rows, sorts each row by left edge and chains setTabOrder through the result.
 * Places are measured in the window's own coordinates, so controls inside nested containers
 * compare directly.
 */
#include "common/ui/TabOrder.h"

#include <QList>
#include <QWidget>

#include <algorithm>

namespace {

QRect placeIn(const QWidget* window, const QWidget* control)
{
    return { control->mapTo(window, QPoint(0, 0)), control->size() };
}

} // namespace

void tabOrderByPlace(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Separate windows and controls that hand their focus to a proxy are left out, since Tab
        // never stops on them itself.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->isWindow() && !control->focusProxy())
            controls << control;
    }
    std::stable_sort(controls.begin(), controls.end(),
        [window](const QWidget* a, const QWidget* b) { return placeIn(window, a).top() < placeIn(window, b).top(); });
    // Rows, each sorted from the left.
    auto rowStart = controls.begin();
    while (rowStart != controls.end()) {
        const QRect first = placeIn(window, *rowStart);
        // A row ends at the first control whose top reaches the middle of the row's first control.
        // With a first control at top 10 and height 20, a control at top 19 joins the row and one
        // at top 20 starts the next.
        auto rowEnd = std::find_if(rowStart, controls.end(),
            [&](const QWidget* control) { return placeIn(window, control).top() >= first.top() + first.height() / 2; });
        std::stable_sort(rowStart, rowEnd, [window](const QWidget* a, const QWidget* b) {
            return placeIn(window, a).left() < placeIn(window, b).left();
        });
        rowStart = rowEnd;
    }
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}
