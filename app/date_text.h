#pragma once

#include <optional>
#include <string>

#include "platform/local_date.h"

namespace app {

// The date as the main window reads it, mm-dd-yyyy: month and day in two digits,
// the year in at least four ("10-10-1998", "01-01-1601", "12-31-30827"). Throws
// std::runtime_error when the date is no day of the calendar, which no count can
// come from.
std::string DateText(const platform::LocalDate& date);

// Today's date text from what the platform read. A date the platform could not
// read is an error (std::runtime_error) for the program to report, never a count.
std::string TodayText(const std::optional<platform::LocalDate>& today);

}  // namespace app
