#pragma once

// Whether this process may open windows: it may when DISPLAY or
// WAYLAND_DISPLAY is set, or when QT_QPA_PLATFORM asks for a platform
// (offscreen included). Read once at start-up.
struct DisplaySituation {
    bool hasDisplay = false;

    static DisplaySituation read();
};
