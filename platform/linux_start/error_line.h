#pragma once

#include <string_view>

namespace platform::linux_start {

// The name every error line of the Linux program begins with.
inline constexpr char kProgramName[] = "countdown";

// Tells the user on standard error that the program failed, in one line:
// "<program>: <what>".
void WriteErrorLine(std::string_view program, std::string_view what);

}  // namespace platform::linux_start
