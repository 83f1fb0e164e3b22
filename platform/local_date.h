#pragma once

namespace platform {

// A day of the calendar as the system's clock and time zone give it: the year in
// full (1999, 30827), the month from 1 and the day of the month from 1.
struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

}  // namespace platform
