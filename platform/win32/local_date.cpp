/*
 * Asks Windows for the local time and keeps only its date.
 */
#include "platform/win32/local_date.h"

#include <windows.h>

namespace platform::win32 {

LocalDate ReadLocalDate() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

}  // namespace platform::win32
