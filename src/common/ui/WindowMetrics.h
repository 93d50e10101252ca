#pragma once

#include <QFont>
#include <QString>

class QPushButton;
class QWidget;

// The windows' proportional font, the counterpart of "ＭＳ Ｐゴシック".
QFont Proportional_Gothic(double points);

// Twips (15 to a logical pixel) to pixels and back.
int Twips_To_Pixels(int twips);
int Pixels_To_Twips(int pixels);

// A button named as its control, which Enter does not press unless it has
// the focus.
QPushButton* Plain_Button(const char* name, const QString& caption, QWidget* parent);
