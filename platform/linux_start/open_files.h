#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>

namespace platform::linux_start {

// How many files the program may need open at once, with room to spare: it uses
// ten at most (its display, D-Bus and the readers' bus, the event loop's wake-ups,
// the font files Qt reads). With fewer, what fails first is no part of the program:
// libxcb cannot connect and Qt reports no display, GLib traps, fontconfig loses its
// configuration and the texts change font.
inline constexpr rlim_t kOpenFilesNeeded = 32;

// What the program does about its limit on open files: nothing where it has the
// room, a higher soft limit where the hard one allows it, or else the line that
// says why it cannot start.
struct OpenFilesPlan {
    std::optional<rlim_t> raiseTo;
    std::optional<std::string> refusal;
};
OpenFilesPlan PlanOpenFiles(const rlimit& limit);

// Applies the plan to the process; the refusal, when there is one, is left to the
// caller to report.
std::optional<std::string> MakeRoomForOpenFiles();

}  // namespace platform::linux_start
