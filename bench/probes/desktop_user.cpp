// Keeps Wine's desktop up while the benchmarks start and end programs one after another.
// Wine ends its desktop process (explorer.exe /desktop) soon after the last process
// with a window on it ends, and starts it again with the next one, which would
// put Wine's desktop start-up into every measured start. On a real session the desktop
// is always up; this process, with one message-only window, stands in for the rest of
// that session. It does nothing until it is ended.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CreateWindowExW(0, L"STATIC", L"desktop user", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                    nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
