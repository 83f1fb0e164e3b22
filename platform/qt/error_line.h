#pragma once

#include <string_view>

namespace platform::qt {

// Tells the user on standard error that the program failed, in one line:
// "countdown: <what>".
void WriteErrorLine(std::string_view what);

}  // namespace platform::qt
