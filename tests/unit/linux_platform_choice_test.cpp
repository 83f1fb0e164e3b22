// Which platform the Linux program opens its windows on, and the one line it says
// when that cannot be opened.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/linux_start/platform_choice.h"

namespace {

using platform::linux_start::ChoosePlatform;
using platform::linux_start::NoDisplayReport;

struct ChoiceCase {
    const char* named;    // QT_QPA_PLATFORM
    const char* display;  // DISPLAY
    const char* wayland;  // WAYLAND_DISPLAY
    const char* chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "named \"" << c.named << "\", display \"" << c.display << "\", wayland \"" << c.wayland
        << "\"";
}

class Platform : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Platform, IsTheOneNamedElseX11WhereThereIsAnXServerElseWayland) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChoosePlatform(c.named, c.display, c.wayland), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Surroundings, Platform,
                         testing::Values(
                             // A Wayland session with XWayland, as GNOME and Plasma run.
                             ChoiceCase{"", ":0", "wayland-0", "xcb"},
                             ChoiceCase{"", ":0", "", "xcb"},
                             // Wayland alone: no X server to ask.
                             ChoiceCase{"", "", "wayland-0", "wayland"},
                             // Neither: X11, which says what is missing.
                             ChoiceCase{"", "", "", "xcb"},
                             // What the user named stands.
                             ChoiceCase{"wayland", ":0", "", "wayland"},
                             ChoiceCase{"xcb", "", "wayland-0", "xcb"},
                             ChoiceCase{"offscreen", ":0", "", "offscreen"}));

struct ReportCase {
    const char* platform;
    const char* display;
    const char* wayland;
    bool pluginMissing;
    const char* report;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "platform \"" << c.platform << "\", display \"" << c.display << "\", wayland \""
        << c.wayland << "\"" << (c.pluginMissing ? ", no plugin" : "");
}

class NoDisplay : public testing::TestWithParam<ReportCase> {};

TEST_P(NoDisplay, NamesWhatIsMissing) {
    const ReportCase& c = GetParam();
    EXPECT_EQ(NoDisplayReport(c.platform, c.display, c.wayland, c.pluginMissing), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Surroundings, NoDisplay,
    testing::Values(
        ReportCase{"xcb", ":93", "", false, "cannot open display \":93\""},
        ReportCase{"xcb", "", "", false,
                   "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // X11 named in a Wayland session without XWayland.
        ReportCase{"xcb", "", "wayland-0", false, "cannot open a display: DISPLAY is not set"},
        ReportCase{"xcb", "far.example:10.0", "", false,
                   "cannot open display \"far.example:10.0\""},
        ReportCase{"xcb:nograb", ":1", "", false, "cannot open display \":1\""},
        ReportCase{"", ":1", "", false, "cannot open display \":1\""},
        // Neither an X server nor a Wayland compositor.
        ReportCase{"wayland", "", "", true,
                   "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        ReportCase{"wayland", "", "", false,
                   "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // A Wayland session without XWayland, and without Qt's Wayland platform.
        ReportCase{"wayland", "", "wayland-0", true,
                   "cannot open Wayland display \"wayland-0\": Qt's Wayland platform "
                   "(qt6-wayland) is not installed, and DISPLAY is not set"},
        ReportCase{"wayland", "", "wayland-0", false, "cannot open Wayland display \"wayland-0\""},
        // Named by the user where there is an X server too.
        ReportCase{"wayland-egl", ":1", "wayland-1", false,
                   "cannot open Wayland display \"wayland-1\""},
        ReportCase{"wayland", ":1", "wayland-1", true,
                   "cannot open Wayland display \"wayland-1\": Qt's Wayland platform "
                   "(qt6-wayland) is not installed"},
        ReportCase{"wayland", ":1", "", false,
                   "cannot open a Wayland display: WAYLAND_DISPLAY is not set"},
        ReportCase{"eglfs", ":1", "", true, "Qt cannot start its \"eglfs\" platform"}));

}  // namespace

namespace {

using platform::linux_start::PluginLoadReport;

TEST(PluginLoadReport, NamesThePlatformAndWhatTheLoaderSaid) {
    EXPECT_EQ(PluginLoadReport("xcb",
                               "libxcb-cursor.so.0: cannot open shared object file: No "
                               "such file or directory"),
              "Qt could not load its \"xcb\" platform plugin: libxcb-cursor.so.0: cannot open "
              "shared object file: No such file or directory");
    // Options after the name are no part of it.
    EXPECT_EQ(PluginLoadReport("xcb:nograb", "libX.so: failed to map segment from shared object"),
              "Qt could not load its \"xcb\" platform plugin: libX.so: failed to map segment from "
              "shared object");
}

}  // namespace
