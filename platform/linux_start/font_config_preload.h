#pragma once

#include <thread>

namespace platform::linux_start {

// Loads the system's font configuration on another thread, from construction on.
// Reading fontconfig's files and caches takes a few milliseconds before Qt can find
// any font, and nothing else needs them until the first text is measured; started
// before QApplication, the load overlaps Qt's connection to the display. Without
// fontconfig it does nothing.
class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload&) = delete;
    FontConfigPreload& operator=(const FontConfigPreload&) = delete;

    // Returns once the configuration is loaded; call it before the first font is used.
    void Wait();

private:
    std::thread thread_;
};

}  // namespace platform::linux_start
