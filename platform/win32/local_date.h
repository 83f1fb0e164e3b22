#pragma once

#include "platform/local_date.h"

namespace platform::win32 {

// Today's date in local time as Windows keeps it, from 1601 to 30827. Not the C
// runtime's localtime: that one fails after the year 3000 and follows a TZ
// variable that Windows itself ignores, so it can be a day off the system's date.
LocalDate ReadLocalDate();

}  // namespace platform::win32
