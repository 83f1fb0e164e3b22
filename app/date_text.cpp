/*
 * Turns a date read from the platform into mm-dd-yyyy text, and throws instead of formatting when
 * the date is missing or not in the calendar.
 */
#include "app/date_text.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace app {
namespace {

constexpr int kLastYear = 32767;  // the calendar's own last year, beyond any system's clock

bool IsCalendarDay(const platform::LocalDate& date) {
    // The ranges first: the calendar's types hold only values in them.
    if (date.year < 1 || date.year > kLastYear || date.month < 1 || date.month > 12 ||
        date.day < 1 || date.day > 31) {
        return false;
    }
    const std::chrono::year_month_day day{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    // Applies the leap-year rule too: 29 February 2000 passes, 29 February 1900 does not.
    return day.ok();  // no 30 February
}

}  // namespace

std::string DateText(const platform::LocalDate& date) {
    if (!IsCalendarDay(date)) {
        throw std::runtime_error("the system's date is no day of the calendar: year " +
                                 std::to_string(date.year) + ", month " +
                                 std::to_string(date.month) + ", day " + std::to_string(date.day));
    }
    // The checked ranges bound the text: 2 + 1 + 2 + 1 + 5 characters and the ending null make at
    // most 12 bytes, so nothing is cut off.
    char text[48];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
}

std::string TodayText(const std::optional<platform::LocalDate>& today) {
    if (!today) {
        throw std::runtime_error("today's date could not be read from the system");
    }
    return DateText(*today);
}

}  // namespace app
