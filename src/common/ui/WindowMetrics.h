#pragma once

#include <QFont>
#include <QString>

class QPushButton;
class QWidget;

// The windows' proportional font, the counterpart of "ＭＳ Ｐゴシック".
QFont proportionalGothic(double points);

// Twips (15 to a logical pixel) to pixels and back.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// A button named as its control, which Enter does not press unless it has
// the focus.
QPushButton* plainButton(const char* name, const QString& caption, QWidget* parent);
