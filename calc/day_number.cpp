#include "calc/day_number.h"

#include <cmath>

namespace Module1 {
namespace {

// A comparison counts as -1 when true and 0 when false, and takes part in the
// arithmetic as that number.
double Truth(bool value) {
    return value ? -1.0 : 0.0;
}

}  // namespace

void DayNumber(const double& day, const double& month, const double& year, double& result) {
    // January and February count as months 13 and 14 of the previous year, so the
    // leap day falls at the end of the shifted year.
    const double earlyMonth = Truth(month < 3);
    const double lateMonth = Truth(month > 2);
    const double shiftedYear = year + earlyMonth;
    // floor, not truncation: year 0's January and February have shifted year -1.
    const double yearTerm = std::floor(shiftedYear * 365.25);
    const double shiftedMonth = month - 13 * earlyMonth - lateMonth;
    const double monthTerm = std::floor(shiftedMonth * 30.6001);
    const double dayValue = day;  // read before result is written: it may alias
    result = (yearTerm + monthTerm) + dayValue;
}

void DayNumber(const std::int16_t& day, const std::int16_t& month, const std::int16_t& year,
               double& result) {
    const double d = day;
    const double m = month;
    const double y = year;
    DayNumber(d, m, y, result);
}

}  // namespace Module1
