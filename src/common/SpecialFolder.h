#pragma once

#include <QString>

// Special folders by the numbers the original system used for them.
enum SpecialFolder { Csidl_Desktop = 0, Csidl_Startup = 7, Csidl_SendTo = 9 };

// The desktop (0): the XDG desktop folder; the Startup folder (7):
// $XDG_CONFIG_HOME/autostart; the Send To folder (9): $XDG_DATA_HOME/applications.
// Any other number gives "". The path has no final "/".
QString Special_Folder_Path(int csidl);
