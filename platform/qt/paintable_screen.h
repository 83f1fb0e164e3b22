#pragma once

#include <optional>
#include <string>

namespace platform::qt {

// Why Qt cannot paint a window on the primary screen, or nothing when it can. On
// a screen whose colours Qt's raster painting does not handle (an X server of
// 8-bit depth) every window would map black and answer as if it showed its texts:
// the program asks before it shows one. Qt warns as it fails; call it where its
// messages are held back.
std::optional<std::string> WhyWindowsCannotBePainted();

}  // namespace platform::qt
