#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::win32 {

// A Win32 call that failed, told in the system's own words for its error code:
// "CreateWindowExW failed: Invalid window handle. (error 1400)".
class Win32Error : public std::runtime_error {
public:
    // code is what GetLastError gave straight after the call: any call in between,
    // even freeing memory, may set it again.
    Win32Error(std::string_view call, DWORD code);

    DWORD Code() const { return code_; }

private:
    DWORD code_;
};

// The system's text for an error code in UTF-8, without its closing line break;
// empty when the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace platform::win32
