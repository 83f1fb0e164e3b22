#pragma once

#include <windows.h>

#include "forms/form.h"
#include "forms/form_host.h"
#include "platform/callback_failure.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/focus_watch.h"
#include "platform/win32/font_cache.h"
#include "platform/win32/handles.h"
#include "platform/win32/message_target.h"
#include "platform/win32/picture_cache.h"
#include "platform/win32/reader_access.h"
#include "platform/win32/reader_reply.h"
#include "platform/win32/window_class.h"

namespace platform::win32 {

// What every form's window shares; it all outlives the windows.
struct WindowServices {
    const WindowClass& windowClass;
    const FontCache& fonts;
    const PictureCache& pictures;
    CallbackFailure& failure;  // what a message's handling threw
    ReaderLibraries& readers;  // loaded when a screen reader first asks
    FocusWatch& focusWatch;    // started then too
    ReaderReply& readerReply;  // what an end owes the reader whose action it is
};

// The borderless top-level window behind one form: it translates the window's
// messages into the form's events and paints the form's draw list.
class FormWindow final : public forms::FormHost, private MessageTarget {
public:
    FormWindow(forms::Form& form, const WindowServices& services);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    void Show(bool activate, const forms::Standing& standing) override;
    void Hide() override;
    void MoveTo(forms::Point screen) override;
    void Repaint() override;
    void Relayout(const forms::Standing& standing) override;
    void PlaceFocus(forms::FocusHolder holder) override;
    bool ReadersListen() const override;
    void NotifyReaders(const forms::ReaderEvent& event) override;
    void PostDefaultAction(std::optional<std::size_t> control) override;
    bool ScreenReaderRunning() const override;
    int MonitorDpi() const override;
    forms::Rect MonitorArea() const override;
    bool ShowsOnlyOverAnother() const override;

    HWND Handle() const { return window_.Get(); }
    HWND ButtonHandle() const { return button_.Get(); }

private:
    void ShowIcon();
    void CreateButton(HINSTANCE instance);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT Translate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HWND window) const;
    void PaintInto(HDC target, HWND window) const;
    // The client object of the window or of its button, made with both when a
    // screen reader first asks for either; 0 where the system has no MSAA.
    LRESULT AccessibleObject(HWND window, WPARAM flags);
    static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void TellReadersOfFocus();

    forms::Form& form_;
    WindowServices services_;
    // The icons outlast the window that shows them.
    IconHandle bigIcon_;
    IconHandle smallIcon_;
    WindowHandle window_;
    WindowHandle button_;
    // Made when a screen reader first asks; readers may hold them past the window.
    ComPtr<FormAccessible> accessible_;
    ComPtr<FormAccessible> buttonAccessible_;
    // The window the platform last raised a focus event for since this window
    // became active or set the focus; null for none.
    HWND focusHeard_ = nullptr;
    bool focusCheckPosted_ = false;
};

}  // namespace platform::win32
