#pragma once

#include <string>
#include <string_view>

namespace platform {

// The one line, newline included, in which either program tells standard error
// that it failed: "<program>: <what>", the form command-line tools use, so a
// user who started it from a terminal sees which program spoke.
inline std::string ErrorLine(std::string_view program, std::string_view what) {
    // Made by appending: GCC 12 at -O3 warns falsely of overlapping copies in a
    // chain of string additions.
    std::string line(program);
    line.append(": ").append(what).append("\n");
    return line;
}

}  // namespace platform
