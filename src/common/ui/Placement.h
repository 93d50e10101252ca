#pragma once

#include <QString>

class QComboBox;
class QWidget;

// Window services shared by every window: centring, staying on top, the
// place and size kept between runs (common/WindowPlacement.h), combo entries.

// Centres a window in its normal state on its screen.
void Center_On_Screen(QWidget* window);
// Centres a window in its normal state over its owner, unless the owner is
// minimized; the window may then reach past the screen.
void Center_Over(QWidget* window, QWidget* owner);
// Puts the window above all others (or back among them) and shows it,
// keeping its place and size.
void Set_Topmost(QWidget* window, bool topmost);

// Writes the window's place and size into its WindowPlacementFile, unless it
// is minimized; `fileName` receives the file's full name.
void Save_Window_Placement(QWidget* window, QString& fileName);
// Applies the WindowPlacementFile: the place always, the size only to a
// sizable window. `fileName` receives the file's full name.
void Load_Window_Placement(QWidget* window, QString& fileName);

// Selects the entry whose text is exactly `text`; without one, the first
// entry, and an editable combo then shows `text`.
void Select_Combo_Item(QComboBox* combo, const QString& text);
