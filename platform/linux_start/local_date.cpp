#include "platform/linux_start/local_date.h"

#include <time.h>  // localtime_r and tzset are POSIX

#include <ctime>

namespace platform::linux_start {

std::optional<LocalDate> ReadLocalDate() {
    const std::time_t now = std::time(nullptr);
    // Unlike localtime, localtime_r need not read the zone: tzset does.
    tzset();
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
        return std::nullopt;
    }
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform::linux_start
