#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/callback_failure.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/focus_watch.h"
#include "platform/win32/font_cache.h"
#include "platform/win32/handles.h"
#include "platform/win32/picture_cache.h"
#include "platform/win32/reader_libraries.h"
#include "platform/win32/reader_reply.h"
#include "platform/win32/window_class.h"

namespace platform::win32 {

// The program on Win32: windows and input through USER, drawing and text through
// GDI, pictures through WIC. One per process, made on the thread that runs it.
class Win32Backend final : public Backend {
public:
    // programName captions the box that reports a failure.
    Win32Backend(HINSTANCE instance, std::string_view programName);

    int Dpi() const override { return dpi_; }
    forms::Size ScreenSize() const override;
    forms::Rgb SystemColourOf(forms::SystemColour colour) const override;
    forms::Size PictureSize(const forms::Picture& picture) const override;
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override;
    int Ascent(const forms::Font& font) const override;

    std::unique_ptr<forms::FormHost> CreateHost(forms::Form& form) override;
    void Run() override;
    // Handles the messages waiting, as Run does, without waiting for more.
    void DispatchPending();
    void ReportError(std::string_view what) override;
    [[noreturn]] void EndNow() override;

private:
    // Declared first so that it goes last, after every COM object below.
    ComApartment com_;
    WindowClass windowClass_;
    FontCache fonts_;
    PictureCache pictures_;
    // Text is measured on a DC like the screen's, in the fonts the windows draw with.
    MemoryDcHandle measuringDc_;
    CallbackFailure failure_;
    ReaderLibraries readers_;
    FocusWatch focusWatch_;
    ReaderReply readerReply_;
    std::wstring programName_;
    int dpi_ = 0;
};

}  // namespace platform::win32
