#include "calc/day_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace {

struct DateCase {
    int day;
    int month;
    int year;
    double dayNumber;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.day << '-' << c.month << '-' << c.year;
}

// Known day numbers, among them the turns of month and year, year 0's leap day
// (which needs the whole part toward minus infinity) and days outside their month.
constexpr DateCase kDates[] = {
    {21, 5, 99, 36363},  // the premiere
    {10, 10, 98, 36140}, {31, 12, 98, 36222}, {1, 1, 99, 36223},
    {28, 2, 99, 36281},  {1, 3, 99, 36282},  // year 99 has no 29 February
    {1, 1, 0, 63},                           // truncation toward zero would give 64
    {28, 2, 0, 121},     {29, 2, 0, 122},     {1, 3, 0, 123},
    {31, 12, 99, 36587}, {31, 4, 99, 36343},  // past the end of April: the same as 1 May
    {1, 5, 99, 36343},   {0, 3, 99, 36281},   // day 0 of March: the same as 28 February
};

class DayNumberTable : public testing::TestWithParam<DateCase> {};

TEST_P(DayNumberTable, DoubleInputs) {
    const DateCase c = GetParam();
    const double day = c.day, month = c.month, year = c.year;
    double result = -1;
    Module1::DayNumber(day, month, year, result);
    EXPECT_EQ(result, c.dayNumber);
}

TEST_P(DayNumberTable, SixteenBitInputsGiveTheSameDouble) {
    const DateCase c = GetParam();
    const auto day = static_cast<std::int16_t>(c.day);
    const auto month = static_cast<std::int16_t>(c.month);
    const auto year = static_cast<std::int16_t>(c.year);
    double result = -1;
    Module1::DayNumber(day, month, year, result);
    EXPECT_EQ(result, c.dayNumber);
}

INSTANTIATE_TEST_SUITE_P(KnownDates, DayNumberTable, testing::ValuesIn(kDates));

TEST(DayNumber, MonthTermsFollowTheTable) {
    // Day 0 of year 1: the year term is 0 for January and February (shifted year
    // 0) and 365 for the rest, so what remains is the month term.
    constexpr double kMonthTerm[] = {428, 459, 122, 153, 183, 214, 244, 275, 306, 336, 367, 397};
    for (int month = 1; month <= 12; ++month) {
        const double yearTerm = month < 3 ? 0 : 365;  // shifted year 0 or 1
        double result = 0;
        Module1::DayNumber(0.0, static_cast<double>(month), 1.0, result);
        EXPECT_EQ(result - yearTerm, kMonthTerm[month - 1]) << "month " << month;
    }
}

TEST(DayNumber, OverwritesWhateverTheResultHeld) {
    const double day = 21, month = 5, year = 99;
    for (const double before : {0.0, -5.5, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        double result = before;
        Module1::DayNumber(day, month, year, result);
        EXPECT_EQ(result, 36363);
    }
}

TEST(DayNumber, ResultMayBeOneOfTheInputs) {
    double day = 10;
    const double month = 10, year = 98;
    Module1::DayNumber(day, month, year, day);
    EXPECT_EQ(day, 36140);
}

TEST(DayNumber, ResultIsAWholeDoubleEvenForIntegerInputs) {
    for (std::int16_t year = 0; year <= 99; ++year) {
        for (std::int16_t month = 1; month <= 12; ++month) {
            const std::int16_t day = 15;
            double result = 0.5;
            Module1::DayNumber(day, month, year, result);
            EXPECT_EQ(result, std::floor(result));
            EXPECT_GE(result, 63);
            EXPECT_LE(result, 36587);
        }
    }
}

}  // namespace
