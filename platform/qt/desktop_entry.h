#pragma once

#include <string_view>

namespace platform::qt {

// Ties the program's windows to its desktop entry, <id>.desktop, so that a dock or
// task bar shows them under the entry and its icon: on X11 the id is the class in
// every window's WM_CLASS (StartupWMClass in the entry), on Wayland the xdg-shell
// application id. Call it after the QGuiApplication is made and before any window.
void NameWindowsAfterDesktopEntry(std::string_view id);

}  // namespace platform::qt
