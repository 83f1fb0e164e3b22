#include "calc/days_left.h"

#include <cstdint>
#include <string>

#include "calc/day_number.h"

namespace calc {
namespace {

constexpr std::int16_t kPremiereDay = 21;
constexpr std::int16_t kPremiereMonth = 5;
constexpr std::int16_t kPremiereYear = 99;

// The characters of text from position start on, at most count of them.
std::string_view Slice(std::string_view text, std::size_t start, std::size_t count) {
    if (start >= text.size()) {
        return {};
    }
    return text.substr(start, count);
}

std::string_view LastTwo(std::string_view text) {
    return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

// The number written by the slice's leading digits; 0 when there are none.
double SliceValue(std::string_view slice) {
    double value = 0;
    for (const char c : slice) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

long long DaysLeft(std::string_view dateText) {
    double premiere = 0;
    Module1::DayNumber(kPremiereDay, kPremiereMonth, kPremiereYear, premiere);

    const double year = SliceValue(LastTwo(dateText));
    const double month = SliceValue(Slice(dateText, 0, 2));
    const double day = SliceValue(Slice(dateText, 3, 2));
    double today = 0;
    Module1::DayNumber(day, month, year, today);

    // Both day numbers are whole and far inside long long's range, so the
    // conversion is exact.
    return static_cast<long long>(premiere - today);
}

std::string DaysLeftText(std::string_view dateText) {
    return std::to_string(DaysLeft(dateText));
}

}  // namespace calc
