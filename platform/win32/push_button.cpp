/*
 * Creates a form's button as a native BUTTON child window, with its caption in UTF-16, and gives
 * it the form's font.
 */
#include "platform/win32/push_button.h"

#include "platform/win32/utf16.h"

namespace platform::win32 {

WindowHandle CreatePushButton(HWND parent, HINSTANCE instance, const forms::PushButtonView& button,
                              const FontCache& fonts) {
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (button.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const forms::Rect& rect = button.rect;
    WindowHandle handle(CreateWindowExW(0, L"BUTTON", Utf16(button.caption).c_str(), style,
                                        rect.left, rect.top, rect.width, rect.height, parent,
                                        nullptr, instance, nullptr));
    if (handle) {
        // The control does not take ownership of the font, so the cache must outlive it. FALSE
        // asks for no immediate redraw.
        SendMessageW(handle.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(button.font)),
                     FALSE);
    }
    return handle;
}

}  // namespace platform::win32
