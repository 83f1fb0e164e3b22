// The Linux program's reading of today's date: the local date of the zone the
// system is set to, not the date in UTC.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux_start/local_date.h"

namespace {

using platform::LocalDate;

// Sets TZ for the test's length, then puts back what was there.
class TimeZone {
public:
    TimeZone() {
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
    }
    ~TimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

    LocalDate DateIn(const char* zone) {
        setenv("TZ", zone, 1);
        const std::optional<LocalDate> date = platform::linux_start::ReadLocalDate();
        EXPECT_TRUE(date.has_value()) << zone;
        return date.value_or(LocalDate{});
    }

private:
    std::optional<std::string> saved_;
};

std::chrono::sys_days DayOf(const LocalDate& date) {
    return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
           std::chrono::day{static_cast<unsigned>(date.day)};
}

TEST(LocalDate, IsTheDateOfTheZoneTheSystemIsSetTo) {
    TimeZone zone;
    // Fourteen hours east of UTC and eleven west are 25 hours apart: at any moment
    // the eastern date is one or two days later. POSIX zone names need no zone files.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const LocalDate westBefore = zone.DateIn("<-11>11");
        const LocalDate east = zone.DateIn("<+14>-14");
        const LocalDate westAfter = zone.DateIn("<-11>11");
        if (westBefore != westAfter) {
            continue;  // midnight passed in between: look again
        }
        const auto ahead = (DayOf(east) - DayOf(westAfter)).count();
        EXPECT_TRUE(ahead == 1 || ahead == 2) << ahead << " days";
        return;
    }
    ADD_FAILURE() << "the western date kept changing";
}

}  // namespace
