#pragma once

#include <cstdint>

// The day number of a calendar date: a whole count of days from a fixed origin,
// such that the difference of two day numbers is the number of days between the
// two dates when both lie from 1 March 1900 to 31 December 1999, or both from
// 1 January 2000 to 31 December 2099.
//
// The year is the last two digits of the calendar year (0 to 99); every year
// divisible by 4, year 0 included, has a 29 February. Nothing is checked: day 0
// or a day past the end of its month counts on into the neighbouring month.
// For valid dates the result lies between 63 and 36587.
namespace Module1 {

// Reads day, month and year and writes the day number, always a whole number,
// into result, whatever result held before. result may be one of the inputs.
void DayNumber(const double& day, const double& month, const double& year, double& result);

// The same for a date held as 16-bit integers; equal values give equal results.
void DayNumber(const std::int16_t& day, const std::int16_t& month, const std::int16_t& year,
               double& result);

}  // namespace Module1
