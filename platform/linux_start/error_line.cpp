#include "platform/linux_start/error_line.h"

#include <cstdio>

namespace platform::linux_start {

void WriteErrorLine(std::string_view program, std::string_view what) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(what.size()), what.data());
}

}  // namespace platform::linux_start
