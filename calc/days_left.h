#pragma once

#include <string>
#include <string_view>

namespace calc {

// The text shown for the days left to the premiere on 21 May of year 99, worked
// out from today's date text in the form mm-dd-yyyy (for example "10-10-1998"
// gives "223").
//
// Only three two-character slices are read: the month from characters 1 and 2,
// the day from characters 4 and 5, and the year from the last two characters;
// the separators and the century are ignored. Only the two-digit year counts,
// so from 1 January 2000 the count is to 21 May 2099.
//
// The result is a whole decimal number with a leading minus once the day has
// passed ("0" on the day itself).
//
// Any text gives a defined result. A slice that lies partly or wholly past the
// end of the text holds only the characters that exist (the last two characters
// of a one-character text are that character). A slice reads as the number
// written by its leading ASCII digits; a slice that starts with anything else,
// a sign or a space included, or that is empty, reads as 0. So "1x-..." gives
// month 1 and "--" gives 0.
std::string DaysLeftText(std::string_view dateText);

// The same count as a number: positive before the premiere, 0 on the day and
// negative after it.
long long DaysLeft(std::string_view dateText);

}  // namespace calc
