#include "platform/win32/message_loop.h"

#include <windows.h>

#include "platform/win32/keys.h"

namespace platform::win32 {
namespace {

void Dispatch(const MSG& message, const WindowClass& windowClass) {
    // The keys the window takes from its push button go to it, wherever the focus
    // is in it; not translated either: no WM_CHAR follows, so nothing beeps.
    if (message.message == WM_KEYDOWN &&
        forms::WindowTakesKeyFromItsButton(KeyOf(message.wParam, message.lParam))) {
        if (const HWND form = windowClass.OwnTopLevel(message.hwnd)) {
            SendMessageW(form, WM_KEYDOWN, message.wParam, message.lParam);
            return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop(const WindowClass& windowClass) {
    MSG message{};
    for (;;) {
        // The result has three cases, since GetMessageW returns -1 on failure and a plain truth
        // test would dispatch a message it never filled.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got < 0) {
            return 1;
        }
        Dispatch(message, windowClass);
    }
}

bool DispatchPending(const WindowClass& windowClass) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has already taken WM_QUIT off the queue, so it is posted again with its
        // exit code; otherwise the outer loop would not end.
        if (message.message == WM_QUIT) {
            // Left for the loop that runs next.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        Dispatch(message, windowClass);
    }
    return true;
}

}  // namespace platform::win32
