/*
 * Turns the session's display variables into the platform Qt opens on and, when that fails, into
 * the one line that explains it. The choice and the reports depend on their arguments alone;
 * UseChosenPlatform is what reads and sets the environment. The reports go by the platform's name
 * without its options.
 */
#include "platform/linux_start/platform_choice.h"

#include <cstdlib>

#include "platform/linux_start/environment.h"

namespace platform::linux_start {
namespace {

// prefix "text" suffix, made by appending: GCC 12 at -O3 warns falsely of
// overlapping copies in a chain of string additions.
std::string Quoted(std::string_view prefix, std::string_view text, std::string_view suffix = {}) {
    std::string line(prefix);
    line.append("\"").append(text).append("\"").append(suffix);
    return line;
}

std::string NoWaylandReport(std::string_view display, std::string_view wayland,
                            bool pluginMissing) {
    // An unset WAYLAND_DISPLAY is reported first, so a missing plugin goes unmentioned in that
    // case.
    if (wayland.empty()) {
        return display.empty() ? "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                               : "cannot open a Wayland display: WAYLAND_DISPLAY is not set";
    }
    std::string report = Quoted("cannot open Wayland display ", wayland);
    if (pluginMissing) {
        report += ": Qt's Wayland platform (qt6-wayland) is not installed";
        if (display.empty()) {
            report += ", and DISPLAY is not set";
        }
    }
    return report;
}

}  // namespace

std::string ChoosePlatform(std::string_view named, std::string_view display,
                           std::string_view wayland) {
    if (!named.empty()) {
        return std::string(named);
    }
    // With neither, X11 fails at once and quietly, where Wayland's library would
    // first complain of the runtime directory.
    return display.empty() && !wayland.empty() ? "wayland" : "xcb";
}

void UseChosenPlatform() {
    const std::string_view named = EnvironmentVariable("QT_QPA_PLATFORM");
    if (named.empty()) {
        const std::string chosen = ChoosePlatform(named, EnvironmentVariable("DISPLAY"),
                                                  EnvironmentVariable("WAYLAND_DISPLAY"));
        // The 1 makes setenv overwrite: a variable set but empty also gets here, and would
        // otherwise stay empty.
        setenv("QT_QPA_PLATFORM", chosen.c_str(), 1);
    }
}

std::string NoDisplayReport(std::string_view platform, std::string_view display,
                            std::string_view wayland, bool pluginMissing) {
    const std::string_view name = PlatformName(platform);
    // A prefix, so that names such as wayland-egl get the Wayland report too.
    if (name.starts_with("wayland")) {
        return NoWaylandReport(display, wayland, pluginMissing);
    }
    // An empty name goes on to the X11 reports below, just as xcb does.
    if (!name.empty() && name != "xcb") {
        return Quoted("Qt cannot start its ", name, " platform");
    }
    if (display.empty()) {
        return wayland.empty() ? "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                               : "cannot open a display: DISPLAY is not set";
    }
    return Quoted("cannot open display ", display);
}

std::string_view PlatformName(std::string_view platform) {
    // Without a colon, find returns npos and substr keeps the whole text. The result is a view
    // into the caller's text, so it must not outlive it.
    return platform.substr(0, platform.find(':'));
}

std::string PluginLoadReport(std::string_view platform, std::string_view why) {
    return Quoted("Qt could not load its ", PlatformName(platform), " platform plugin: ")
        .append(why);
}

}  // namespace platform::linux_start
