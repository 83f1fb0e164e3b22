#include "platform/win32/form_window.h"

#include <windowsx.h>

#include <optional>
#include <string>

#include "platform/win32/device_contexts.h"
#include "platform/win32/draw_list_painter.h"
#include "platform/win32/icon_from_bytes.h"
#include "platform/win32/keys.h"
#include "platform/win32/process_end.h"
#include "platform/win32/push_button.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/utf16.h"
#include "platform/win32/win32_error.h"

namespace platform::win32 {
namespace {

// The message that carries out a reader's default action from the window's own
// queue, as a click would be; wParam is the control's place in the design plus
// one, or 0 for the window itself.
constexpr UINT kDefaultActionMessage = WM_APP + 1;
// The message, posted behind the focus events a change of focus raised, that tells
// readers of the focus where the platform told them nothing.
constexpr UINT kReaderFocusMessage = WM_APP + 2;

DWORD WinEventOf(forms::ReaderEventKind kind) {
    switch (kind) {
        case forms::ReaderEventKind::NameChanged:
            return EVENT_OBJECT_NAMECHANGE;
        case forms::ReaderEventKind::DescriptionChanged:
            return EVENT_OBJECT_DESCRIPTIONCHANGE;
        case forms::ReaderEventKind::Focus:
            return EVENT_OBJECT_FOCUS;
        case forms::ReaderEventKind::Alert:
            return EVENT_SYSTEM_ALERT;
        case forms::ReaderEventKind::LocationChanged:
            return EVENT_OBJECT_LOCATIONCHANGE;
        case forms::ReaderEventKind::Shown:
            return EVENT_OBJECT_SHOW;
        case forms::ReaderEventKind::Activated:
            return EVENT_OBJECT_FOCUS;  // readers ask which window is in front
    }
    return EVENT_OBJECT_NAMECHANGE;
}

forms::Point ClientPoint(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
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
    // A window that never takes the keyboard is never activated, not by a click
    // either; Wine then refuses the focus a window manager offers it.
    const DWORD exStyle = (design.taskbarButton ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW) |
                          (design.activateOnShow ? 0 : WS_EX_NOACTIVATE);
    const forms::Point position = form_.Position();
    const std::wstring caption = Utf16(design.caption);
    window_.Reset(CreateWindowExW(exStyle, services_.windowClass.Name(), caption.c_str(), style,
                                  position.x, position.y, layout.clientSize.width,
                                  layout.clientSize.height, nullptr, nullptr, instance,
                                  static_cast<MessageTarget*>(this)));
    if (!window_) {
        throw Win32Error("CreateWindowExW", GetLastError());
    }

    try {
        ShowIcon();
        CreateButton(instance);
    } catch (...) {
        // No destructor runs for a window that failed half made: no message of its
        // destruction may reach it.
        SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
        throw;
    }
}

// Windows before 10 (1607) cannot tell: 0.
int FormWindow::MonitorDpi() const {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto dpiFor = FindUser32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    return dpiFor ? static_cast<int>(dpiFor(window_.Get())) : 0;
}

// The monitor GetDpiForWindow reads, the one the window overlaps most.
forms::Rect FormWindow::MonitorArea() const {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR monitor = MonitorFromWindow(window_.Get(), MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
        return {};
    }
    const RECT& area = info.rcMonitor;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

bool FormWindow::ShowsOnlyOverAnother() const {
    return false;  // every window places itself
}

void FormWindow::ShowIcon() {
    const forms::Picture& icon = form_.Design().icon;
    if (icon.Empty()) {
        return;
    }
    bigIcon_ =
        IconFromIcoBytes(icon.bytes, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    smallIcon_ =
        IconFromIcoBytes(icon.bytes, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    SendMessageW(window_.Get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
    SendMessageW(window_.Get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
}

void FormWindow::CreateButton(HINSTANCE instance) {
    const std::optional<forms::PushButtonView> button = form_.PushButton();
    if (!button) {
        return;
    }
    button_ = CreatePushButton(window_.Get(), instance, *button, services_.fonts);
    if (!button_) {
        // As for the window itself: the form counts on its button holding the focus.
        throw Win32Error("CreateWindowExW", GetLastError());
    }
    if (!button->showsFocusFrame) {
        SendMessageW(window_.Get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    }
    // Its client object is the engine's child for it, as readers find it in the
    // window, not the system's second X; all else the button does itself.
    SetWindowLongPtrW(button_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(button_.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonProcedure));
}

LRESULT CALLBACK FormWindow::ButtonProcedure(HWND button, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    // The class keeps the system's own procedure: only the window was subclassed.
    const auto system = reinterpret_cast<WNDPROC>(GetClassLongPtrW(button, GCLP_WNDPROC));
    auto* owner = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(button, GWLP_USERDATA));
    if (owner != nullptr && message == WM_GETOBJECT &&
        static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
        LRESULT result = 0;
        owner->services_.failure.Guard([&] { result = owner->AccessibleObject(button, wParam); });
        if (result != 0) {
            return result;
        }
    }
    return CallWindowProcW(system, button, message, wParam, lParam);
}

FormWindow::~FormWindow() {
    // A reader still holding either is told the window is gone.
    if (buttonAccessible_) {
        buttonAccessible_->Disconnect();
    }
    if (accessible_) {
        accessible_->Disconnect();
    }
    // The form may already be half gone: let no message of the teardown reach it.
    if (button_) {
        SetWindowLongPtrW(button_.Get(), GWLP_USERDATA, 0);
    }
    if (window_) {
        SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
    }
}

void FormWindow::Show(bool activate, const forms::Standing&) {
    if (activate) {
        ShowWindow(window_.Get(), SW_SHOW);
        SetForegroundWindow(window_.Get());
    } else {
        ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
    }
}

void FormWindow::Hide() {
    ShowWindow(window_.Get(), SW_HIDE);
}

void FormWindow::MoveTo(forms::Point screen) {
    SetWindowPos(window_.Get(), nullptr, screen.x, screen.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Repaint() {
    InvalidateRect(window_.Get(), nullptr, FALSE);
}

void FormWindow::Relayout(const forms::Standing&) {
    const forms::Point position = form_.Position();
    const forms::Size client = form_.Layout().clientSize;
    SetWindowPos(window_.Get(), nullptr, position.x, position.y, client.width, client.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (const std::optional<forms::PushButtonView> button = form_.PushButton(); button && button_) {
        const forms::Rect& rect = button->rect;
        SetWindowPos(button_.Get(), nullptr, rect.left, rect.top, rect.width, rect.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(button_.Get(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(services_.fonts.Get(button->font)), TRUE);
    }
    InvalidateRect(window_.Get(), nullptr, FALSE);
}

void FormWindow::PlaceFocus(forms::FocusHolder holder) {
    const HWND target = holder == forms::FocusHolder::PushButton ? button_.Get()
                        : holder == forms::FocusHolder::Window   ? window_.Get()
                                                                 : nullptr;
    // Setting the focus where it already is would report it again.
    if (target != nullptr && GetFocus() != target) {
        focusHeard_ = nullptr;  // what the platform raises now is of this change
        SetFocus(target);
    }
}

bool FormWindow::ReadersListen() const {
    return static_cast<bool>(accessible_);  // a reader asked for the window
}

void FormWindow::NotifyReaders(const forms::ReaderEvent& event) {
    if (event.kind == forms::ReaderEventKind::Focus) {
        // The platform's own focus events reach the watch through the queue, so
        // the answer whether it raised one waits behind them. One check answers
        // for every change before it.
        if (!focusCheckPosted_) {
            if (!PostMessageW(window_.Get(), kReaderFocusMessage, 0, 0)) {
                throw Win32Error("PostMessageW", GetLastError());
            }
            focusCheckPosted_ = true;
        }
        return;
    }
    // The button is its own window's client object; the window's other children
    // are numbered from 1 in reading order, and CHILDID_SELF is the window.
    if (event.control && event.control == form_.PushButtonIndex() && button_) {
        NotifyWinEvent(WinEventOf(event.kind), button_.Get(), OBJID_CLIENT, CHILDID_SELF);
        return;
    }
    const LONG child = ChildIdOf(event.target);
    NotifyWinEvent(WinEventOf(event.kind), window_.Get(), OBJID_CLIENT, child);
    if (event.kind == forms::ReaderEventKind::DescriptionChanged) {
        // The help text says it too (get_accHelp), for UI Automation's readers.
        NotifyWinEvent(EVENT_OBJECT_HELPCHANGE, window_.Get(), OBJID_CLIENT, child);
    }
}

void FormWindow::TellReadersOfFocus() {
    const HWND focus = GetFocus();
    if (focus == nullptr || GetAncestor(focus, GA_ROOT) != window_.Get() || focus == focusHeard_) {
        return;  // gone elsewhere since, or the platform said it: once is enough
    }
    // Named as Windows names it, the window that holds the keyboard (the button's
    // own window, whose object is the engine's child for it): a reader hears the
    // focus from the same object whichever raised it, and finds it where GetFocus
    // says.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, focus, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::PostDefaultAction(std::optional<std::size_t> control) {
    const WPARAM target = control ? *control + 1 : 0;
    if (!PostMessageW(window_.Get(), kDefaultActionMessage, target, 0)) {
        throw Win32Error("PostMessageW", GetLastError());
    }
}

bool FormWindow::ScreenReaderRunning() const {
    // Windows readers switch this on while they run.
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

LRESULT FormWindow::AccessibleObject(HWND window, WPARAM flags) {
    if (!services_.readers.Load()) {
        return 0;  // no MSAA on this system: the reader gets the system's own object
    }
    if (!accessible_) {
        services_.focusWatch.Start();
        *accessible_.Put() =
            FormAccessible::Create(form_, window_.Get(), services_.readers, services_.failure);
        if (const std::optional<std::size_t> button = form_.PushButtonIndex(); button && button_) {
            *buttonAccessible_.Put() =
                FormAccessible::CreateForControl(*accessible_.Get(), button_.Get(), *button);
        }
    }
    FormAccessible* object = window == button_.Get() ? buttonAccessible_.Get() : accessible_.Get();
    return object ? services_.readers.ResultFromObject(kIidIAccessible, flags,
                                                       static_cast<IAccessible*>(object))
                  : 0;
}

LRESULT FormWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // After a failure the loop is ending: the message is taken as handled, so that
    // nothing the system would do by default (destroying the window on WM_CLOSE)
    // happens on top of it.
    LRESULT result = 0;
    services_.failure.Guard([&] { result = Translate(window, message, wParam, lParam); });
    return result;
}

LRESULT FormWindow::Translate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == services_.focusWatch.HeardMessage()) {
        focusHeard_ = reinterpret_cast<HWND>(wParam);
        return 0;
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // painting covers every pixel; erasing first would flicker
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_PRINTCLIENT:
            PaintInto(reinterpret_cast<HDC>(wParam), window);
            return 0;

        case WM_LBUTTONDOWN:
            SetCapture(window);
            form_.MouseDown(ClientPoint(lParam));
            return 0;
        case WM_LBUTTONUP:
            // The form hears of the release first: giving the capture back tells it
            // of a cancel, which after the release changes nothing.
            form_.MouseUp(ClientPoint(lParam));
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            form_.MouseCancel();  // someone else took the mouse: that press clicks nothing
            return 0;

        case WM_ACTIVATE:
            // The form places the focus, so not DefWindowProc. What the platform
            // raises of the focus from here on is of this activation.
            if (LOWORD(wParam) != WA_INACTIVE) {
                focusHeard_ = nullptr;
            }
            form_.ActivationChanged(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_SETFOCUS:
            form_.FocusArrived();  // the form says where the focus belongs
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == button_.Get()) {
                form_.ButtonClicked();
                return 0;
            }
            break;
        case WM_KEYDOWN:
            // Keys reach the window itself only while its button (if any) lacks the
            // focus, so Space is never reported twice. Bit 30: the key was down before.
            form_.KeyDown(KeyOf(wParam, lParam), (lParam & (1 << 30)) != 0);
            return 0;

        case WM_CLOSE:
            form_.CloseRequested();  // never DefWindowProc's destroy
            return 0;

        case WM_GETOBJECT:
            // The client area, as the engine describes it; the frame stays the
            // system's.
            if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT && window_) {
                if (const LRESULT result = AccessibleObject(window, wParam)) {
                    return result;
                }
            }
            break;
        case kReaderFocusMessage:
            focusCheckPosted_ = false;
            TellReadersOfFocus();
            return 0;
        case kDefaultActionMessage: {
            const ReaderReply::Acting acting(services_.readerReply);
            form_.DefaultAction(wParam == 0 ? std::nullopt
                                            : std::optional<std::size_t>(wParam - 1));
            return 0;
        }
        case WM_WINDOWPOSCHANGED:
            // The window's rectangle, not WM_MOVE's client origin: Position() is
            // the window's corner. Our own moves report what the form already
            // holds; a minimised window stands nowhere a user would see it.
            if (const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
                (place->flags & SWP_NOMOVE) == 0 && !IsIconic(window)) {
                form_.Moved({place->x, place->y});
            }
            break;  // DefWindowProc still sends WM_MOVE and WM_SIZE
        case WM_DPICHANGED:
            // The form lays itself out at the new DPI and keeps its place by its own
            // rule; the rectangle Windows suggests has the same size.
            form_.DpiChanged(HIWORD(wParam));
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
    PaintInto(paint.Get(), window);
}

void FormWindow::PaintInto(HDC target, HWND window) const {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Drawn off screen first, then copied in one go, so no half-drawn frame shows.
    const MemoryDcHandle buffer(CreateCompatibleDC(target));
    const BitmapHandle bitmap(CreateCompatibleBitmap(target, width, height));
    const SelectedObject selected(buffer.Get(), bitmap.Get());
    PaintDrawList(buffer.Get(), form_.Paint(), services_.fonts, services_.pictures);
    BitBlt(target, 0, 0, width, height, buffer.Get(), 0, 0, SRCCOPY);
}

}  // namespace platform::win32
