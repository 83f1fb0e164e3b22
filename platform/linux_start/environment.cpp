/*
 * Reads the process environment without copying, turning getenv's null into an empty view.
 */
#include "platform/linux_start/environment.h"

#include <cstdlib>

namespace platform::linux_start {

std::string_view EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace platform::linux_start
