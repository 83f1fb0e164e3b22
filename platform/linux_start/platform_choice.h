#pragma once

#include <string>
#include <string_view>

namespace platform::linux_start {

// Which of Qt's platforms the windows open on, by one rule: the one the user named
// (QT_QPA_PLATFORM, given as named); else X11 wherever the session has an X
// server (DISPLAY), in a Wayland session too, through XWayland: the windows need
// what only X11 gives a program (the notice's place on the screen, its leaving the
// taskbar, showing a window without taking the keyboard); else Wayland itself,
// which has no protocol for any of those (WAYLAND_DISPLAY, given as wayland); with
// neither display, X11, which says so.
std::string ChoosePlatform(std::string_view named, std::string_view display,
                           std::string_view wayland);

// Sets QT_QPA_PLATFORM to the platform chosen from the environment, before
// QApplication and before any thread starts. Qt 6.4 on its own takes Wayland
// first wherever XDG_SESSION_TYPE is "wayland", and warns at every start where
// its Wayland platform is not installed.
void UseChosenPlatform();

// What the program says when Qt could not open the platform chosen. platform is
// that platform (QT_QPA_PLATFORM), display and wayland the X and Wayland displays
// asked for (DISPLAY, WAYLAND_DISPLAY; empty when not set), and pluginMissing
// whether Qt found no plugin for the platform (qt6-wayland not installed).
std::string NoDisplayReport(std::string_view platform, std::string_view display,
                            std::string_view wayland, bool pluginMissing);

// The platform's name in a QT_QPA_PLATFORM value: "xcb:option=value" asks for X11
// with an option.
std::string_view PlatformName(std::string_view platform);

// What the program says when Qt found the platform's plugin and could not load it:
// platform as for NoDisplayReport, why what the dynamic loader said (a library
// the plugin needs missing, or no memory to map it).
std::string PluginLoadReport(std::string_view platform, std::string_view why);

}  // namespace platform::linux_start
