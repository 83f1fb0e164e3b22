#include "platform/win32/win32_backend.h"

#include <string>

#include "platform/error_line.h"
#include "platform/win32/device_contexts.h"
#include "platform/win32/form_window.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/process_end.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

// The program's manifest says the same before it starts; this says it for a program
// built without that manifest (the conformance tests), and where the manifest has
// said it the call changes nothing. Unaware, the system would report 96 DPI and
// stretch the windows' bitmaps. Per
// monitor (Windows 10 1703 and later), each window hears WM_DPICHANGED when its
// monitor's scale changes or it moves to another, and lays itself out again;
// elsewhere the DPI of the session is the program's for its whole run.
void DeclareDpiAwareness() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setContext = FindUser32Function<SetContext>("SetProcessDpiAwarenessContext");
    if (setContext == nullptr || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance, std::string_view programName)
    : windowClass_(instance),
      measuringDc_(CreateCompatibleDC(nullptr)),
      failure_([] { PostQuitMessage(1); }),
      programName_(Utf16(programName)) {
    DeclareDpiAwareness();
    const ScreenDc screen;
    dpi_ = GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

forms::Size Win32Backend::ScreenSize() const {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

forms::Rgb Win32Backend::SystemColourOf(forms::SystemColour system) const {
    int index = COLOR_WINDOW;
    switch (system) {
        case forms::SystemColour::WindowBackground:
            index = COLOR_WINDOW;
            break;
        case forms::SystemColour::WindowText:
            index = COLOR_WINDOWTEXT;
            break;
        case forms::SystemColour::ButtonFace:
            index = COLOR_BTNFACE;
            break;
        case forms::SystemColour::ButtonText:
            index = COLOR_BTNTEXT;
            break;
    }
    const COLORREF colour = GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

forms::Size Win32Backend::PictureSize(const forms::Picture& picture) const {
    return pictures_.Get(picture).size;
}

forms::Size Win32Backend::MeasureText(const forms::Font& font, std::string_view text) const {
    const HDC dc = measuringDc_.Get();
    const SelectedObject selected(dc, fonts_.Get(font));
    const std::wstring wide = Utf16(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    // A line is as tall as the font's cell, whatever the text, even none.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return {extent.cx, metrics.tmHeight};
}

int Win32Backend::Ascent(const forms::Font& font) const {
    const HDC dc = measuringDc_.Get();
    const SelectedObject selected(dc, fonts_.Get(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmAscent;
}

std::unique_ptr<forms::FormHost> Win32Backend::CreateHost(forms::Form& form) {
    return std::make_unique<FormWindow>(
        form, WindowServices{windowClass_, fonts_, pictures_, failure_, readers_, focusWatch_,
                             readerReply_});
}

void Win32Backend::Run() {
    // A message handled before the loop started may have failed already: the loop
    // then takes its WM_QUIT at once.
    RunMessageLoop(windowClass_);
    failure_.RethrowIfFailed();
}

void Win32Backend::DispatchPending() {
    win32::DispatchPending(windowClass_);
}

void Win32Backend::ReportError(std::string_view what) {
    const std::wstring text = Utf16(what);
    // The box answers IDOK once the user has read it. It fails with 0, or under Wine
    // with -1, when it cannot be shown, as when there is no desktop to show it on:
    // then the standard error stream says it, when the program was given one.
    if (MessageBoxW(nullptr, text.c_str(), programName_.c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL) > 0) {
        return;
    }
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (errors == nullptr || errors == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = ErrorLine(Utf8(programName_), what);
    DWORD written = 0;
    WriteFile(errors, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void Win32Backend::EndNow() {
    readerReply_.BeforeTheEnd();
    EndProcessNow();
}

}  // namespace platform::win32
