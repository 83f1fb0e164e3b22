#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <system_error>
#include <variant>

#include "platform/win32/device_contexts.h"
#include "platform/win32/draw_list_painter.h"
#include "platform/win32/module_icon.h"
#include "platform/win32/process_end.h"
#include "platform/win32/push_button.h"
#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

forms::Point ClientPoint(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

forms::Key KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return forms::Key::Enter;
        case VK_SPACE:
            return forms::Key::Space;
        case VK_ESCAPE:
            return forms::Key::Escape;
        default:
            return forms::Key::Other;
    }
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, const WindowServices& services)
    : form_(form), services_(services) {
    const forms::WindowDesign& design = form_.Design();
    const forms::WindowLayout& layout = form_.Layout();
    const HINSTANCE instance = services_.windowClass.Instance();

    // No caption and no border: the client area is the whole window. Without a
    // caption the system menu draws nothing; it gives the taskbar button its Close,
    // and under Wine it makes every window one the window manager looks after. A tool
    // window gets no taskbar button, an app window always does.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD exStyle = design.taskbarButton ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    const forms::Point position = form_.Position();
    window_.Reset(CreateWindowExW(exStyle, services_.windowClass.Name(),
                                  Utf16(design.caption).c_str(), style, position.x, position.y,
                                  layout.clientSize.width, layout.clientSize.height, nullptr,
                                  nullptr, instance, static_cast<MessageTarget*>(this)));
    if (!window_) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
    }

    ShowIcon(instance);
    CreateButton(instance);
}

void FormWindow::ShowIcon(HINSTANCE instance) {
    if (form_.Design().icon.Empty()) {
        return;
    }
    // The executable's own icon, the one the shell shows for the file.
    bigIcon_ = LoadModuleIcon(instance, services_.iconGroup, SM_CXICON, SM_CYICON);
    smallIcon_ = LoadModuleIcon(instance, services_.iconGroup, SM_CXSMICON, SM_CYSMICON);
    SendMessageW(window_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
    SendMessageW(window_.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
}

void FormWindow::CreateButton(HINSTANCE instance) {
    const forms::WindowDesign& design = form_.Design();
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        if (const auto* button = std::get_if<forms::ButtonDesign>(&design.controls[i].kind)) {
            button_ = CreatePushButton(window_.Get(), instance, *button, form_.Layout().controls[i],
                                       services_.fonts);
            break;  // a window has at most one
        }
    }
    // The button holds the focus only so that Space clicks it; as in a dialog opened
    // with the mouse, no dotted focus frame covers its small face.
    SendMessageW(window_.Get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
}

FormWindow::~FormWindow() {
    // The form may already be half gone: let no message of the teardown reach it.
    if (window_) {
        SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
    }
}

void FormWindow::SetVisible(bool visible) {
    if (!visible) {
        ShowWindow(window_.Get(), SW_HIDE);
    } else if (form_.Design().taskbarButton) {
        ShowWindow(window_.Get(), SW_SHOW);
        SetForegroundWindow(window_.Get());
    } else {
        // A window without a taskbar button leaves the keyboard where it is.
        ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
    }
}

void FormWindow::MoveTo(forms::Point screen) {
    SetWindowPos(window_.Get(), nullptr, screen.x, screen.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Repaint() {
    InvalidateRect(window_.Get(), nullptr, FALSE);
}

LRESULT FormWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // painting covers every pixel; erasing first would flicker
        case WM_PAINT:
            Paint(window);
            return 0;

        case WM_LBUTTONDOWN:
            SetCapture(window);
            pressing_ = true;
            form_.MouseDown(ClientPoint(lParam));
            return 0;
        case WM_LBUTTONUP:
            if (pressing_) {
                // Released before the form hears of it, as its handler may hide us.
                pressing_ = false;
                ReleaseCapture();
                form_.MouseUp(ClientPoint(lParam));
            }
            return 0;
        case WM_CAPTURECHANGED:
            pressing_ = false;  // someone else took the mouse: that press clicks nothing
            return 0;

        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && button_) {
                FocusButton();
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (button_) {
                FocusButton();
                return 0;
            }
            break;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == button_.Get()) {
                form_.ButtonClicked();
                return 0;
            }
            break;
        case WM_KEYDOWN:
            // Keys reach the window itself only while its button (if any) lacks the
            // focus, so Space is never reported twice.
            form_.KeyDown(KeyOf(wParam));
            return 0;

        case WM_CLOSE:
            form_.CloseRequested();  // never DefWindowProc's destroy
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;  // the end of the session never waits for us
        case WM_ENDSESSION:
            if (wParam) {
                EndProcessNow();
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void FormWindow::Paint(HWND window) const {
    const PaintSession paint(window);
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Drawn off screen first, then copied in one go, so no half-drawn frame shows.
    const MemoryDcHandle buffer(CreateCompatibleDC(paint.Get()));
    const BitmapHandle bitmap(CreateCompatibleBitmap(paint.Get(), width, height));
    const SelectedObject selected(buffer.Get(), bitmap.Get());
    PaintDrawList(buffer.Get(), form_.Paint(), services_.fonts, services_.pictures);
    BitBlt(paint.Get(), 0, 0, width, height, buffer.Get(), 0, 0, SRCCOPY);
}

void FormWindow::FocusButton() const {
    SetFocus(button_.Get());
}

}  // namespace platform::win32
