#pragma once

#include <string_view>

namespace platform::linux_start {

// The value of the environment variable name, or empty where it is not set: to
// the start-up code a variable set empty says as little as one not set. The view
// is good until the variable is set again.
std::string_view EnvironmentVariable(const char* name);

}  // namespace platform::linux_start
