#include "platform/linux_start/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform::linux_start {

bool HasSessionBus(const char* address, const char* runtimeDir) {
    if (address != nullptr && *address != '\0') {
        return true;  // even a bus that is gone: libdbus then fails, and starts nothing
    }
    if (runtimeDir == nullptr || *runtimeDir == '\0') {
        return false;
    }
    // libdbus takes the user's bus socket only when it is the user's own.
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat info {};
    return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

bool UseSessionBusIfThereIsOne() {
    if (HasSessionBus(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"))) {
        return true;
    }
    // An address of no kind libdbus knows: connecting fails at once, and nothing is
    // launched. An empty or missing address would make libdbus launch a bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return false;
}

}  // namespace platform::linux_start
