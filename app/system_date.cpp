#include "app/system_date.h"

#include <ctime>

namespace app {

std::string SystemDateText() {
    const std::time_t now = std::time(nullptr);
    // The program has one thread, so localtime's shared buffer is safe here.
    const std::tm* local = std::localtime(&now);
    char text[32] = {};
    if (local == nullptr || std::strftime(text, sizeof text, "%m-%d-%Y", local) == 0) {
        return {};
    }
    return text;
}

}  // namespace app
