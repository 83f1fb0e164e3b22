/*
 * Prints by explicit length, since a string_view need not be null-terminated.
 */
#include "platform/qt/error_line.h"

#include <cstdio>

namespace platform::qt {

void WriteErrorLine(std::string_view what) {
    std::fprintf(stderr, "countdown: %.*s\n", static_cast<int>(what.size()), what.data());
}

}  // namespace platform::qt
