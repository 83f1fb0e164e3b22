#include "platform/linux_start/font_config_preload.h"

#ifdef COUNTDOWN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform::linux_start {

FontConfigPreload::FontConfigPreload() {
#ifdef COUNTDOWN_HAVE_FONTCONFIG
    // The configuration Qt's font database asks for later is this same, process-wide one.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigPreload::~FontConfigPreload() {
    Wait();
}

void FontConfigPreload::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace platform::linux_start
