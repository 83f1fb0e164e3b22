#pragma once

#include <optional>

#include "platform/local_date.h"

namespace platform::linux_start {

// Today's date in the local time zone the system is set to (TZ, or else
// /etc/localtime); none when the clock or the zone cannot be read.
std::optional<LocalDate> ReadLocalDate();

}  // namespace platform::linux_start
