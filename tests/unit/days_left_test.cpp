#include "calc/days_left.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TextCase {
    const char* dateText;
    const char* label;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.dateText << '"';
}

class DaysLeftTable : public testing::TestWithParam<TextCase> {};

TEST_P(DaysLeftTable, GivesTheLabelText) {
    EXPECT_EQ(calc::DaysLeftText(GetParam().dateText), GetParam().label);
}

// Date texts as the clock gives them.
constexpr TextCase kClockTexts[] = {
    {"10-10-1998", "223"},   {"12-31-1998", "141"},   {"01-01-1999", "140"},
    {"02-28-1999", "82"},    {"03-01-1999", "81"},    {"05-20-1999", "1"},
    {"05-21-1999", "0"},     {"05-22-1999", "-1"},    {"12-31-1999", "-224"},
    {"01-01-2000", "36300"}, {"02-29-2000", "36241"}, {"03-01-2000", "36240"},
    {"05-21-2099", "0"},     {"12-13-2026", "26457"},
};
INSTANTIATE_TEST_SUITE_P(ClockTexts, DaysLeftTable, testing::ValuesIn(kClockTexts));

// Only the month, day and last two characters are read.
constexpr TextCase kIgnoredCharacters[] = {
    {"10/10/1998", "223"},  // other separators
    {"10x10y2198", "223"},  // another century
    {"10-10-98", "223"},    // a short year: still the last two characters
};
INSTANTIATE_TEST_SUITE_P(IgnoredCharacters, DaysLeftTable, testing::ValuesIn(kIgnoredCharacters));

// Texts the clock never gives still have a defined result: a slice reads as its
// leading digits, and a missing or non-digit slice reads as 0.
constexpr TextCase kMalformedTexts[] = {
    {"", "36332"},                      // day 0, month 0, year 0
    {"1", "35935"},                     // month 1, year 1, day 0
    {"5-21-1999", "20"},                // a missing zero shifts the slices: day "1-"
    {"ab-cd-efgh", "36332"},            // nothing numeric
    {" 5-21-1999", "151"},              // a leading space reads as 0, not as 5
    {"-5-21-1999", "151"},              // no sign is read
    {"1x-2y-19zz", "36299"},            // leading digits only
    {"99-99-1999", "-2955"},            // out of range but bounded
    {"\xff\xfe-\x80\x81-1999", "172"},  // bytes that are no ASCII digits
};
INSTANTIATE_TEST_SUITE_P(MalformedTexts, DaysLeftTable, testing::ValuesIn(kMalformedTexts));

TEST(DaysLeft, IsTheNumberTheTextWrites) {
    for (const char* date : {"10-10-1998", "05-21-1999", "12-31-1999", "01-01-2000"}) {
        EXPECT_EQ(std::to_string(calc::DaysLeft(date)), calc::DaysLeftText(date)) << date;
    }
    EXPECT_EQ(calc::DaysLeft("05-22-1999"), -1);
}

TEST(DaysLeftText, LongTextsReadTheirLastTwoCharacters) {
    const std::string text = "05-22-" + std::string(10000, '7') + "99";
    EXPECT_EQ(calc::DaysLeftText(text), "-1");
}

}  // namespace
