/*
 * Writes the finished line by length, not as a format string, so percent signs print as they are.
 */
#include "platform/linux_start/error_line.h"

#include <cstdio>
#include <string>

#include "platform/error_line.h"

namespace platform::linux_start {

void WriteErrorLine(std::string_view program, std::string_view what) {
    const std::string line = ErrorLine(program, what);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform::linux_start
