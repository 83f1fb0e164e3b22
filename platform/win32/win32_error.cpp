/*
 * Builds the message of a failed Win32 call from its name and error code. Describe asks
 * SystemErrorText for the reason and falls back on the bare number when that is empty.
 */
#include "platform/win32/win32_error.h"

#include <memory>

#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

std::string Describe(std::string_view call, DWORD code) {
    std::string text(call);
    // Looked up, code 0 would give the system's text for success.
    if (code == ERROR_SUCCESS) {
        return text + " failed, and the system gave no reason";
    }
    const std::string reason = SystemErrorText(code);
    text += " failed: ";
    text += reason.empty() ? "error " + std::to_string(code)
                           : reason + " (error " + std::to_string(code) + ")";
    return text;
}

}  // namespace

Win32Error::Win32Error(std::string_view call, DWORD code)
    : std::runtime_error(Describe(call, code)), code_(code) {}

std::string SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The system allocated this buffer, so LocalFree must release it, after Utf8 has copied the
    // text. On failure it stays null and the view is empty.
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(buffer, &LocalFree);
    std::wstring_view text(buffer, buffer ? length : 0);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return Utf8(text);
}

}  // namespace platform::win32
