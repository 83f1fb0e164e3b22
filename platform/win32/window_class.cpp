/*
 * Registers one window class and routes its windows' messages to their MessageTarget. The target's
 * pointer travels from the creation parameter, through WM_NCCREATE, into the window's user data,
 * where the procedure looks it up for each message.
 */
#include "platform/win32/window_class.h"

#include "platform/win32/message_target.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"CountdownForm";

MessageTarget* TargetOf(HWND window) {
    return reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // WM_GETMINMAXINFO can arrive before WM_NCCREATE, while the user data is still zero; such
    // messages get the default handling.
    if (MessageTarget* target = TargetOf(window)) {
        return target->HandleMessage(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

WindowClass::WindowClass(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);  // shared: never destroyed
    windowClass.lpszClassName = kClassName;
    atom_ = RegisterClassExW(&windowClass);
}

WindowClass::~WindowClass() {
    // Zero means registration failed. Windows refuses to unregister a class that still has
    // windows, so they must be destroyed first.
    if (atom_ != 0) {
        UnregisterClassW(kClassName, instance_);
    }
}

const wchar_t* WindowClass::Name() const {
    return kClassName;
}

HWND WindowClass::OwnTopLevel(HWND window) const {
    // GA_ROOT follows parents, not owners: a button inside a form leads to the form, but an owned
    // dialog is its own root and fails the class check.
    const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root == nullptr || GetClassLongPtrW(root, GCW_ATOM) != atom_) {
        return nullptr;
    }
    return root;
}

}  // namespace platform::win32
