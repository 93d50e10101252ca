/*
 * A QLabel that draws its text shortened in the middle to fit its width. paintEvent draws
 * shownText itself instead of QLabel's own painting. The full text appears as a tooltip only while
 * it is shortened, and the tooltip is refreshed on setText and on every resize.
 */
#include "common/ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // Plain text so that the eliding and drawing below work on the text as it stands, with no
    // markup.
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The width of one ellipsis, so a layout can shrink the label that far; sizeHint answers the
    // same, so the label never asks for its text's full width.
    return { fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height() };
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    updateToolTip();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textArea(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
        isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

QRect ElidedLabel::textArea() const
{
    // Used both for eliding and for drawing, so the shortened text fits exactly the rectangle it
    // is drawn in.
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

void ElidedLabel::updateToolTip()
{
    setToolTip(shownText() == text() ? QString() : text());
}
