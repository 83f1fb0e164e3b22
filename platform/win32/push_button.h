#pragma once

#include <windows.h>

#include "forms/controls.h"
#include "forms/layout.h"
#include "platform/win32/font_cache.h"
#include "platform/win32/handles.h"

namespace platform::win32 {

// The native push button for a form's button control, a child of parent at the
// control's place. Its rectangle may reach past the client area; the parent clips it.
WindowHandle CreatePushButton(HWND parent, HINSTANCE instance, const forms::ButtonDesign& button,
                              const forms::ControlLayout& layout, const FontCache& fonts);

}  // namespace platform::win32
