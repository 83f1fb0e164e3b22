/*
 * Sets one environment variable; the final 0 keeps an existing value.
 */
#include "platform/linux_start/later_readers.h"

#include <cstdlib>

namespace platform::linux_start {

void JoinReadersThatStartLater() {
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

}  // namespace platform::linux_start
