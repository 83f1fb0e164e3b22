#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace platform::win32 {

namespace release {
inline void WinEventHook(HWINEVENTHOOK hook) {
    UnhookWinEvent(hook);
}
}  // namespace release

// Hears the focus events raised on the program's thread, as a reader would, and
// tells the window that the focus went into of each: the window's own focus event
// is for readers only where the platform raised none. Windows raises one whenever
// SetFocus moves the keyboard to a window, and so does Wine 10; Wine 8 raises none
// when the focus comes from no window of the thread (as when a window of the
// program activates after another was hidden), and one otherwise. No version
// check could tell those apart; hearing them can.
class FocusWatch {
public:
    FocusWatch();
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;

    // From the first reader on: until then nothing hears the events, so the
    // platform need not raise them.
    void Start();

    // What the top-level window is sent for each focus event raised of a window in
    // it (OBJID_CLIENT, CHILDID_SELF); wParam is the window that got the focus.
    // Registered: no window of another kind takes it for a message of its own.
    UINT HeardMessage() const { return heardMessage_; }

private:
    using HookHandle = UniqueHandle<HWINEVENTHOOK, release::WinEventHook>;

    UINT heardMessage_;
    HookHandle hook_;
};

}  // namespace platform::win32
