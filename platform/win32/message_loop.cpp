#include "platform/win32/message_loop.h"

#include <windows.h>

namespace platform::win32 {

int RunMessageLoop(const WindowClass& windowClass) {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got < 0) {
            return 1;
        }
        if (message.message == WM_KEYDOWN &&
            (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
            // Not translated either: no WM_CHAR follows, so nothing beeps.
            if (const HWND form = windowClass.OwnTopLevel(message.hwnd)) {
                SendMessageW(form, WM_KEYDOWN, message.wParam, message.lParam);
                continue;
            }
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace platform::win32
