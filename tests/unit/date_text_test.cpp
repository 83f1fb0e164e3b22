// The date text the main window reads, built from the platform's year, month and
// day; a date that is none, or that could not be read, is an error.
#include "app/date_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "calc/days_left.h"

namespace platform {

// Found by GoogleTest through the argument's namespace.
void PrintTo(const LocalDate& date, std::ostream* os) {
    *os << date.year << "/" << date.month << "/" << date.day;
}

}  // namespace platform

namespace {

struct DateCase {
    platform::LocalDate date;
    const char* text;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.text;
}

class DateTextTable : public testing::TestWithParam<DateCase> {};

TEST_P(DateTextTable, IsMonthDayAndTheFullYear) {
    EXPECT_EQ(app::DateText(GetParam().date), GetParam().text);
}

// Windows keeps dates from 1601 to 30827.
INSTANTIATE_TEST_SUITE_P(
    Years, DateTextTable,
    testing::Values(DateCase{{1601, 1, 1}, "01-01-1601"}, DateCase{{1998, 10, 10}, "10-10-1998"},
                    DateCase{{1999, 12, 31}, "12-31-1999"}, DateCase{{2000, 1, 1}, "01-01-2000"},
                    DateCase{{2000, 2, 29}, "02-29-2000"}, DateCase{{3001, 1, 1}, "01-01-3001"},
                    DateCase{{999, 5, 21}, "05-21-0999"}, DateCase{{30827, 12, 31}, "12-31-30827"}),
    [](const testing::TestParamInfo<DateCase>& info) {
        const platform::LocalDate& d = info.param.date;
        return "On_" + std::to_string(d.year) + "_" + std::to_string(d.month) + "_" +
               std::to_string(d.day);
    });

TEST(DateText, CountsAsTheMainWindowReadsIt) {
    EXPECT_EQ(calc::DaysLeftText(app::DateText({1998, 10, 10})), "223");
    EXPECT_EQ(calc::DaysLeftText(app::DateText({2000, 1, 1})), "36300");
    // Only the year's last two digits count: a year past 3000 or 9999 counts like
    // the one of this century that ends the same, and is no error.
    EXPECT_EQ(calc::DaysLeftText(app::DateText({3001, 1, 1})),
              calc::DaysLeftText(app::DateText({2001, 1, 1})));
    EXPECT_EQ(calc::DaysLeftText(app::DateText({30827, 12, 31})),
              calc::DaysLeftText(app::DateText({2027, 12, 31})));
}

class NoCalendarDay : public testing::TestWithParam<platform::LocalDate> {};

TEST_P(NoCalendarDay, IsAnErrorNotAText) {
    EXPECT_THROW(app::DateText(GetParam()), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, NoCalendarDay,
    testing::Values(platform::LocalDate{}, platform::LocalDate{1999, 0, 1},
                    platform::LocalDate{1999, 13, 1}, platform::LocalDate{1999, 2, 29},
                    platform::LocalDate{2000, 4, 31}, platform::LocalDate{0, 1, 1},
                    platform::LocalDate{-1, 1, 1}, platform::LocalDate{32768, 1, 1},
                    platform::LocalDate{1999, 1, -1}));

TEST(TodayText, IsTheDateTextOfWhatThePlatformRead) {
    EXPECT_EQ(app::TodayText(platform::LocalDate{1998, 10, 10}), "10-10-1998");
}

TEST(TodayText, ADateThePlatformCouldNotReadIsAnError) {
    try {
        app::TodayText(std::nullopt);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "today's date could not be read from the system");
    }
}

}  // namespace
