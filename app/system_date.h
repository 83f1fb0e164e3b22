#pragma once

#include <string>

namespace app {

// Today's local date from the system clock, as mm-dd-yyyy ("10-10-1998").
std::string SystemDateText();

}  // namespace app
