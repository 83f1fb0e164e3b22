/*
 * Converts text between UTF-8 and UTF-16, each way in two calls: the first, given no buffer,
 * returns the length needed, and the second fills a string of that size.
 */
#include "platform/win32/utf16.h"

#include <windows.h>

namespace platform::win32 {

std::wstring Utf16(std::string_view utf8) {
    // The system call rejects a zero length, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int length = static_cast<int>(utf8.size());
    // With the length given, no terminator is counted: the two bytes of U+00E9 give one unit.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), units);
    return text;
}

std::string Utf8(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, text.data(), bytes, nullptr, nullptr);
    return text;
}

}  // namespace platform::win32
