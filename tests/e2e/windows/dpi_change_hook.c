/* Runs inside the program, on its window's thread: a WH_GETMESSAGE hook that, for
   the message send_dpi_change.exe posts, sends the window WM_DPICHANGED as Windows
   does when its monitor changes scale. The suggested rectangle lives here, in the
   program's own memory, where Windows puts it: the window's rectangle scaled to
   the new DPI around its centre. */
#define WIN32_LEAN_AND_MEAN /* it compiles for every run of the test */
#include <stdio.h>
#include <windows.h>

#include "dpi_change.h"

static void DeliverDpiChange(HWND window, int to, int from) {
    RECT now;
    GetWindowRect(window, &now);
    const int width = MulDiv(now.right - now.left, to, from);
    const int height = MulDiv(now.bottom - now.top, to, from);
    const int left = (now.left + now.right) / 2 - width / 2;
    const int top = (now.top + now.bottom) / 2 - height / 2;
    RECT suggested = {left, top, left + width, top + height};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), (LPARAM)&suggested);

    wchar_t name[64];
    swprintf(name, sizeof name / sizeof name[0], DPI_CHANGE_DONE_EVENT, GetCurrentProcessId());
    HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
    if (done) {
        SetEvent(done);
        CloseHandle(done);
    }
}

__declspec(dllexport) LRESULT CALLBACK DpiChangeHook(int code, WPARAM removal, LPARAM lParam) {
    MSG* message = (MSG*)lParam;
    if (code == HC_ACTION && removal == PM_REMOVE &&
        message->message == RegisterWindowMessageW(DPI_CHANGE_MESSAGE)) {
        DeliverDpiChange(message->hwnd, LOWORD(message->wParam), HIWORD(message->wParam));
        message->message = WM_NULL; /* the program never sees the test's own message */
    }
    return CallNextHookEx(NULL, code, removal, lParam);
}
