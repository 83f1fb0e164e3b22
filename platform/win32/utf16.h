#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The engine's UTF-8 text as the UTF-16 that the wide Win32 calls take.
std::wstring Utf16(std::string_view utf8);

}  // namespace platform::win32
