// Checks the day count against the standard library's civil calendar for every
// day of the two centuries in which it is exact.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "calc/day_number.h"
#include "calc/days_left.h"

namespace {

using namespace std::chrono;

// The clock's form of a date: mm-dd-yyyy.
std::string DateText(const year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return text;
}

double DayNumberOf(const year_month_day& date) {
    const double day = static_cast<unsigned>(date.day());
    const double month = static_cast<unsigned>(date.month());
    const double year = static_cast<int>(date.year()) % 100;
    double result = 0;
    Module1::DayNumber(day, month, year, result);
    return result;
}

struct Century {
    year_month_day first;
    year_month_day last;
    year_month_day premiere;  // 21 May of year 99 within the century
    long long dayCount;       // days from first to last, both included
};

void PrintTo(const Century& c, std::ostream* os) {
    *os << DateText(c.first) << " to " << DateText(c.last);
}

class CalendarCheck : public testing::TestWithParam<Century> {};

TEST_P(CalendarCheck, EveryDayMatchesTheCivilCalendar) {
    const Century century = GetParam();
    const sys_days premiere{century.premiere};
    const double premiereNumber = DayNumberOf(century.premiere);
    long long checked = 0;
    for (sys_days d{century.first}; d <= sys_days{century.last}; d += days{1}) {
        const year_month_day date{d};
        const long long expected = (premiere - d).count();
        ASSERT_EQ(premiereNumber - DayNumberOf(date), expected) << DateText(date);
        const std::string text = calc::DaysLeftText(DateText(date));
        ASSERT_EQ(text, std::to_string(expected)) << DateText(date);
        ++checked;
    }
    EXPECT_EQ(checked, century.dayCount);
}

INSTANTIATE_TEST_SUITE_P(
    Centuries, CalendarCheck,
    testing::Values(Century{1900y / March / 1, 1999y / December / 31, 1999y / May / 21, 36465},
                    Century{2000y / January / 1, 2099y / December / 31, 2099y / May / 21, 36525}));

}  // namespace
