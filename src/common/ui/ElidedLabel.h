#pragma once

#include <QLabel>

// A one-line label whose text, when it does not fit, is shown with its middle
// left out ("…"), so both ends stay visible; the whole text is then its
// tooltip. text() and the accessible name keep the whole text, and a long
// text never widens the window.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn.
    QString shownText() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

public Q_SLOTS:
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textArea() const;
    void updateToolTip();
};
