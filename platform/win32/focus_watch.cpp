#include "platform/win32/focus_watch.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kHeardMessageName[] = L"CountdownFocusHeard";

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // A hook callback carries no pointer of ours: the window the focus went into
    // finds its form window itself, as every message does.
    if (window == nullptr || object != OBJID_CLIENT || child != CHILDID_SELF) {
        return;
    }
    if (const HWND root = GetAncestor(window, GA_ROOT)) {
        SendMessageW(root, RegisterWindowMessageW(kHeardMessageName),
                     reinterpret_cast<WPARAM>(window), 0);
    }
}

}  // namespace

FocusWatch::FocusWatch() : heardMessage_(RegisterWindowMessageW(kHeardMessageName)) {}

void FocusWatch::Start() {
    if (hook_) {
        return;
    }
    // Out of context, as a reader in another process hears them: the events come
    // through the thread's queue, in the order they were raised, before any
    // message posted after them.
    hook_.Reset(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &Heard,
                                GetCurrentProcessId(), GetCurrentThreadId(),
                                WINEVENT_OUTOFCONTEXT));
}

}  // namespace platform::win32
