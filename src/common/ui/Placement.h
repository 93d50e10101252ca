#pragma once

#include <QString>

class QComboBox;
class QWidget;
struct Services;

// Window services shared by every window: centring, staying on top, the
// place and size kept between runs (common/WindowPlacement.h), combo entries.

// Where a window opens. Each routine first brings a window not yet shown to
// the size it will show with, and keeps it wholly within the available area
// of the screen that holds its owner (the window's parent, else the active
// window), its frame included; once shown, it is placed once more by the
// same rule with its frame as the window manager drew it.

// Centres a window in its normal state on the screen.
void Center_On_Screen(QWidget* window);
// Centres a window in its normal state over its owner, unless the owner is
// minimized.
void Center_Over(QWidget* window, QWidget* owner);
// Places a message about `owner` (the active window when null) beside it,
// so that it leaves the owner in sight: below it, else above it.
void placeBeside(QWidget* window, QWidget* owner = nullptr);
// Keeps a window where it is, but wholly within the available area of its
// screen.
void keepOnScreen(QWidget* window);
// Puts the window above all others (or back among them) and shows it,
// keeping its place and size.
void Set_Topmost(QWidget* window, bool topmost);

// Writes the window's place and size into its WindowPlacementFile, unless it
// is minimized; `fileName` receives the file's full name.
void Save_Window_Placement(const Services& services, QWidget* window, QString& fileName);
// Applies the WindowPlacementFile: the place always, the size only to a
// sizable window. `fileName` receives the file's full name.
void Load_Window_Placement(const Services& services, QWidget* window, QString& fileName);

// Selects the entry whose text is exactly `text`; without one, the first
// entry, and an editable combo then shows `text`.
void Select_Combo_Item(QComboBox* combo, const QString& text);
