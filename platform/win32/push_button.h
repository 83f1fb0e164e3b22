#pragma once

#include <windows.h>

#include "forms/form.h"
#include "platform/win32/font_cache.h"
#include "platform/win32/handles.h"

namespace platform::win32 {

// The native push button for a form's button, a child of parent at the button's
// place. Its rectangle may reach past the client area; the parent clips it.
WindowHandle CreatePushButton(HWND parent, HINSTANCE instance, const forms::PushButtonView& button,
                              const FontCache& fonts);

}  // namespace platform::win32
