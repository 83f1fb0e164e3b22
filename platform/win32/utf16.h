#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The engine's UTF-8 text as the UTF-16 that the wide Win32 calls take.
std::wstring Utf16(std::string_view utf8);

// A wide Win32 call's UTF-16 text as the engine's UTF-8.
std::string Utf8(std::wstring_view utf16);

}  // namespace platform::win32
