// The suite on the Win32 backend, in the same process as the windows: messages
// are sent or posted to them as the system delivers a user's input.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "forms/layout.h"
#include "forms/reader_access.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/focus_watch.h"
#include "platform/win32/form_window.h"
#include "platform/win32/handles.h"
#include "platform/win32/reader_access.h"
#include "platform/win32/win32_backend.h"
#include "tests/conformance/driver.h"
#include "tests/conformance/failing_allocation.h"

namespace conformance {
namespace {

// Acts as the user and as a screen reader on the program's real windows. Win32Driver turns the
// suite's calls into messages, window calls and MSAA requests, then has the backend dispatch what
// is pending so that the effects are there when a call returns. MSAA counts children from 1 and
// the engine from 0, so ids are converted on the way in and out. Event hooks take no context
// argument, so a listener passes its result vector to the callback through a namespace-level
// pointer, set while it listens. The fixtures below build a program on the driver's backend and
// question its objects directly, so main must set the driver pointer before tests run.
WPARAM VirtualKey(forms::Key key) {
    switch (key) {
        case forms::Key::Enter:
        case forms::Key::KeypadEnter:  // told apart by the extended-key bit
            return VK_RETURN;
        case forms::Key::Space:
            return VK_SPACE;
        case forms::Key::Escape:
            return VK_ESCAPE;
        case forms::Key::Other:
            return 'A';
    }
    return 'A';
}

// Each coordinate travels as a signed 16-bit word, so going through short keeps points left of or
// above the window: (-1, 5) packs as 0x0005FFFF, and the receiver that sign-extends the low word
// reads -1 again.
LPARAM ClientLParam(forms::Point client) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(client.x)),
                      static_cast<WORD>(static_cast<short>(client.y)));
}

// The key's lParam: one stroke, its scan code, and from the first repeat on the
// bit that says the key was already down; a release also sets the top bit.
LPARAM KeyLParam(WPARAM key, bool wasDown, bool released, bool keypad) {
    // The layout's scan code for the virtual key. Both Enter keys share one virtual key, so this
    // yields the same scan code for both and the extended bit below has to tell them apart.
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // Worked through for Enter, scan code 0x1C: a first press is 0x001C0001, the keypad's is
    // 0x011C0001, a repeat of that is 0x411C0001, and its release, with wasDown also set, is
    // 0xC11C0001.
    LPARAM lParam = 1 | static_cast<LPARAM>(scan) << 16;
    if (keypad) {
        lParam |= LPARAM{1} << 24;  // an extended key: the keypad's Enter
    }
    if (wasDown) {
        lParam |= LPARAM{1} << 30;
    }
    if (released) {
        lParam |= LPARAM{1} << 31;
    }
    return lParam;
}

// Made before the driver, which wraps it.
struct Win32BackendHolder {
    explicit Win32BackendHolder(HINSTANCE instance) : win32_(instance, "conformance") {}
    platform::win32::Win32Backend win32_;
};

// Gives MSAA roles the names the suite compares. A role outside the list keeps its number in the
// text, so a failed comparison shows what was found; Read passes -1 when no numeric role came
// back, which reads "role -1".
std::string RoleName(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT:
            return "window";
        case ROLE_SYSTEM_ALERT:
            return "alert";
        case ROLE_SYSTEM_STATICTEXT:
            return "static text";
        case ROLE_SYSTEM_GRAPHIC:
            return "graphic";
        case ROLE_SYSTEM_PUSHBUTTON:
            return "push button";
        default:
            return "role " + std::to_string(role);
    }
}

// Takes over the BSTR and frees it, so a caller must not touch the string afterwards and sets its
// variable back to null before asking for another. Null gives an empty string, which lets callers
// pass on the result of a call that returned no text.
std::string Narrow(BSTR text) {
    std::string result;
    if (text != nullptr) {
        // The length comes from the BSTR's own prefix, so a text with an embedded null character
        // is converted whole.
        const int length = static_cast<int>(SysStringLen(text));
        // The first call has no buffer and just returns the size needed. As the length is given
        // explicitly, no terminator is counted: "X" needs 1 byte. An empty BSTR yields 0 and
        // leaves result empty.
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
        result.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), bytes, nullptr, nullptr);
        SysFreeString(text);
    }
    return result;
}

// Wraps a child id as MSAA's methods take it. The VARIANT holds a plain number and owns nothing,
// so it can be passed by value and needs no VariantClear.
VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// Picks out the four flags the suite compares and drops the rest of the mask. Flags of 0, which
// Read passes when no numeric state came back, make all four false.
forms::AccessibleStates StatesOf(LONG flags) {
    return {.invisible = (flags & STATE_SYSTEM_INVISIBLE) != 0,
            .focusable = (flags & STATE_SYSTEM_FOCUSABLE) != 0,
            .focused = (flags & STATE_SYSTEM_FOCUSED) != 0,
            .readOnly = (flags & STATE_SYSTEM_READONLY) != 0};
}

// A child id as the engine's target: CHILDID_SELF is the window, children count from 1.
// Whether two interfaces are the one COM object: their IUnknowns are the same.
bool SameObject(IUnknown* one, IUnknown* other) {
    // Two nulls do not count as the same object, so a lookup that found nothing can't pass for a
    // match.
    if (one == nullptr || other == nullptr) {
        return false;
    }
    platform::win32::ComPtr<IUnknown> first;
    platform::win32::ComPtr<IUnknown> second;
    // Pointers to different interfaces of one object may differ, but COM requires a query for
    // IUnknown to give the same pointer each time. The two answers are therefore compared, not the
    // arguments.
    one->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(first.Put()));
    other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(second.Put()));
    return first.Get() != nullptr && first.Get() == second.Get();
}

// The child id of window's child that an answer names: a number, or an object of
// its own, which is the child whose object get_accChild gives; -1 for none.
LONG ChildIdIn(IAccessible* window, const VARIANT& answer) {
    // A number is returned as it stands, including 0 for the window itself; it is not checked
    // against the number of children.
    if (answer.vt == VT_I4) {
        return answer.lVal;
    }
    // An empty answer, as for a point outside the window, ends here. The answer is only read:
    // clearing it stays with the caller.
    if (answer.vt != VT_DISPATCH) {
        return -1;
    }
    // Starts at 0, so if the count can't be had the loop does not run and the result is -1.
    long count = 0;
    window->get_accChildCount(&count);
    for (LONG id = 1; id <= count; ++id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        platform::win32::ComPtr<IDispatch> object;
        // A child that is a mere number of its parent has no object to give and doesn't answer
        // S_OK here, so the search passes over it.
        if (window->get_accChild(child, object.Put()) == S_OK &&
            SameObject(object.Get(), answer.pdispVal)) {
            return id;
        }
    }
    return -1;
}

// Turns an MSAA answer into the engine's target and clears the VARIANT for the caller. With S_OK,
// id 0 becomes the window and id 3 becomes index 2; another result code, or an answer naming no
// child, becomes nullopt.
std::optional<forms::ReaderTarget> TargetOf(IAccessible* window, HRESULT answered, VARIANT& child) {
    // The id has to be found before the VariantClear below: the answer may hold an object, and
    // clearing releases the reference that the comparison needs.
    const LONG id = answered == S_OK ? ChildIdIn(window, child) : -1;
    VariantClear(&child);
    if (id == CHILDID_SELF) {
        return forms::kReaderWindow;
    }
    // Keeps -1 away from the subtraction below, where the unsigned type would turn it into a huge
    // index.
    if (id < 1) {
        return std::nullopt;
    }
    return forms::ReaderTarget{static_cast<std::size_t>(id) - 1};
}

// What the listening reader has heard so far.
std::vector<Heard>* heard = nullptr;

// Called on the listening thread while it takes messages from its queue, not at the moment the
// event is raised.
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    // Listen hooks the whole range from the alert event to the description event, so many others
    // arrive as well, such as windows being created, shown or moved. They are dropped here, before
    // an object is fetched for them.
    if (heard == nullptr ||
        (event != EVENT_SYSTEM_ALERT && event != EVENT_OBJECT_FOCUS &&
         event != EVENT_OBJECT_NAMECHANGE && event != EVENT_OBJECT_DESCRIPTIONCHANGE)) {
        return;
    }
    platform::win32::ComPtr<IAccessible> element;
    VARIANT id;
    VariantInit(&id);
    // The event carries just a window and two ids. This call fetches the object behind them and
    // fills id with the child to ask that object about, so the queries below pass id and not the
    // raw child number.
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                         static_cast<DWORD>(child), element.Put(), &id))) {
        // A reader hears it all the same, and finds nothing to read: it counts.
        heard->push_back({event == EVENT_SYSTEM_ALERT        ? "alert"
                          : event == EVENT_OBJECT_FOCUS      ? "focus"
                          : event == EVENT_OBJECT_NAMECHANGE ? "name"
                                                             : "description",
                          "(no object)"});
        return;
    }
    // Stays null if the query below fails. Narrow then gives an empty text, and the event is still
    // recorded.
    BSTR text = nullptr;
    switch (event) {
        case EVENT_SYSTEM_ALERT:
            element->get_accName(id, &text);
            heard->push_back({"alert", Narrow(text)});
            break;
        case EVENT_OBJECT_FOCUS:
            element->get_accName(id, &text);
            heard->push_back({"focus", Narrow(text)});
            break;
        case EVENT_OBJECT_NAMECHANGE:
            element->get_accName(id, &text);
            heard->push_back({"name", Narrow(text)});
            break;
        case EVENT_OBJECT_DESCRIPTIONCHANGE:
            element->get_accDescription(id, &text);
            heard->push_back({"description", Narrow(text)});
            break;
        default:
            break;
    }
}

// The backend holder comes first among the bases because bases are constructed in that order and
// destroyed in reverse: win32_ exists before Driver receives it and outlives it. Swapping the two
// would hand Driver an object not yet constructed.
class Win32Driver : private Win32BackendHolder, public Driver {
public:
    explicit Win32Driver(HINSTANCE instance) : Win32BackendHolder(instance), Driver(win32_) {}

    // SendMessageW returns once the window procedure has handled the press; the dispatch that
    // follows runs whatever the handler posted. MK_LBUTTON says the button is down during the
    // message, whereas Release passes 0 because it is up by then.
    void Press(forms::Form& form, forms::Point client) override {
        SendMessageW(Handle(form), WM_LBUTTONDOWN, MK_LBUTTON, ClientLParam(client));
        win32_.DispatchPending();
    }
    void Release(forms::Form& form, forms::Point client) override {
        SendMessageW(Handle(form), WM_LBUTTONUP, 0, ClientLParam(client));
        win32_.DispatchPending();
    }
    // The form isn't needed: capture belongs to the thread, and ReleaseCapture takes it from
    // whichever of its windows has it.
    void LoseMouse(forms::Form&) override {
        ReleaseCapture();  // the window that held it hears WM_CAPTURECHANGED
        win32_.DispatchPending();
    }

    void Key(forms::Form& form, forms::Key key, int repeats, bool keypad) override {
        // Keys go where the keyboard focus is: the push button, while its window
        // is active. The message loop decides from there, as in the program.
        const HWND window = Handle(form);
        // GetFocus answers for this thread alone, which suffices as the windows live on it. The
        // result may be null or belong to another form.
        HWND target = GetFocus();
        // GA_ROOT climbs from a child such as the push button to its top-level window, and gives a
        // top-level window back unchanged. Focus outside this form falls back to the form's own
        // window, so the key still reaches the form under test.
        if (target == nullptr || GetAncestor(target, GA_ROOT) != window) {
            target = window;
        }
        const WPARAM code = VirtualKey(key);
        // The first pass is the press itself, so repeats of 0 sends one WM_KEYDOWN and 2 sends
        // three, the second and third marked as already down.
        for (int i = 0; i <= repeats; ++i) {
            // Posted, not sent: a sent message goes straight to the window procedure and the
            // message loop would never see the key.
            PostMessageW(target, WM_KEYDOWN, code, KeyLParam(code, i > 0, false, keypad));
        }
        // On a release the key was by definition down before, so that bit is set whatever the
        // number of repeats.
        PostMessageW(target, WM_KEYUP, code, KeyLParam(code, true, true, keypad));
        win32_.DispatchPending();
    }

    // BM_CLICK makes the native button go through a press and a release and notify its parent, so
    // the click takes the button's own path and not that of the form's mouse handling.
    void ClickButton(forms::Form& form) override {
        SendMessageW(Window(form).ButtonHandle(), BM_CLICK, 0, 0);
        win32_.DispatchPending();
    }

    void RequestClose(forms::Form& form) override {
        SendMessageW(Handle(form), WM_CLOSE, 0, 0);
        win32_.DispatchPending();
    }

    void Run() override {
        // Should the loop not end by itself, a quit comes after a few seconds.
        const UINT_PTR timer =
            SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(2); });
        // The timer has to go however the loop ends. Left running after an exception, it would
        // later post a quit into another test's loop on this thread.
        try {
            win32_.Run();
        } catch (...) {
            KillTimer(nullptr, timer);
            throw;
        }
        KillTimer(nullptr, timer);
    }

    bool IsVisible(forms::Form& form) override { return IsWindowVisible(Handle(form)) != FALSE; }
    // Activation may still be waiting in the queue, so it is dispatched before asking.
    // GetActiveWindow looks at this thread's windows, so the answer doesn't depend on which
    // program the desktop has in the foreground.
    bool IsActive(forms::Form& form) override {
        win32_.DispatchPending();
        return GetActiveWindow() == Handle(form);
    }

    // Has the window paint into a bitmap in memory and copies the pixels out, so the result
    // doesn't depend on the window being uncovered or even on the screen.
    Image Render(forms::Form& form) override {
        win32_.DispatchPending();
        const HWND window = Handle(form);
        RECT client{};
        GetClientRect(window, &client);
        // A client rectangle starts at (0, 0), so right and bottom are the width and height.
        Image image{client.right, client.bottom, {}};

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width;
        info.bmiHeader.biHeight = -image.height;  // top row first
        info.bmiHeader.biPlanes = 1;
        // With 32 bits a pixel, rows need no padding to reach their four-byte alignment. That is
        // what lets the copy below run through the image with a single index.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC dc = CreateCompatibleDC(nullptr);
        // The section's memory is reachable through bits and belongs to the bitmap, so the pixels
        // must be copied before DeleteObject.
        const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        // The window's own painting only: the native button paints itself.
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may still hold drawing calls in a batch; they must be carried out before the memory
        // is read directly.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint8_t*>(bits);
        for (int i = 0; i < image.width * image.height; ++i) {
            // The bytes lie as blue, green, red and an unused one. In an image 10 wide, the pixel
            // at x 3, y 1 has i = 13 and starts at byte 52; the push below turns the order round
            // to red, green, blue.
            const std::uint8_t* bgr = pixels + 4 * i;
            image.pixels.push_back({bgr[2], bgr[1], bgr[0]});
        }
        // A bitmap can't be deleted while it is selected into a device context, so the context
        // gets its first one back before the cleanup.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return image;
    }

    forms::Rect PushButtonRect(forms::Form& form) override {
        RECT rect{};
        GetWindowRect(Window(form).ButtonHandle(), &rect);
        // A RECT is laid out as two POINTs, so both corners convert in one call, from the screen
        // (null) to the form's client area.
        MapWindowPoints(nullptr, Handle(form), reinterpret_cast<POINT*>(&rect), 2);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    bool ChangeDpi(forms::Form& form, int dpi) override {
        // As Windows sends it: the new DPI twice, and the rectangle it suggests,
        // here the window's own corner at the size the new DPI gives it.
        const forms::Size size = forms::ClientSize(form.Design(), dpi);
        const forms::Point corner = form.Position();
        // A RECT holds edges, not sizes: a corner at x 100 with a width of 300 gives a right edge
        // of 400.
        RECT suggested{corner.x, corner.y, corner.x + size.width, corner.y + size.height};
        SendMessageW(Handle(form), WM_DPICHANGED,
                     MAKEWPARAM(static_cast<WORD>(dpi), static_cast<WORD>(dpi)),
                     reinterpret_cast<LPARAM>(&suggested));
        win32_.DispatchPending();
        // No screen of that scale has to exist, since the message itself carries the DPI; so no
        // scale is turned down here.
        return true;
    }

    // The flags keep the size, the stacking order and the activation as they are, so the two zeros
    // given as the size are ignored.
    void Move(forms::Form& form, forms::Point screen) override {
        // A drag ends in the same call the system makes for it.
        SetWindowPos(Handle(form), nullptr, screen.x, screen.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        win32_.DispatchPending();
    }

    forms::Point Minimise(forms::Form& form) override {
        // As the title bar's button or the task bar does it: Windows parks a
        // minimised window far off the screen.
        ShowWindow(Handle(form), SW_MINIMIZE);
        win32_.DispatchPending();
        // Asked after the minimising has been dispatched, so this is what the form reports while
        // its window is parked.
        return form.Position();
    }

    void Restore(forms::Form& form) override {
        ShowWindow(Handle(form), SW_RESTORE);
        win32_.DispatchPending();
    }

    // Asks the window's object about itself and then about each child by number. The result has
    // one view more than there are children: the window is at index 0 and child id n at index n.
    std::vector<ReaderView> Read(forms::Form& form) override {
        win32_.DispatchPending();
        const HWND window = Handle(form);
        platform::win32::ComPtr<IAccessible> reader = ReaderOf(window);
        // MSAA gives locations in screen pixels, so the client area's corner on the screen is
        // taken once and subtracted from each: a left edge of 130 with the corner at 100 becomes
        // 30.
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        long count = 0;
        reader->get_accChildCount(&count);
        std::vector<ReaderView> views;
        for (LONG id = CHILDID_SELF; id <= count; ++id) {
            const VARIANT child = Child(id);
            ReaderView view;
            BSTR text = nullptr;
            reader->get_accName(child, &text);
            view.name = Narrow(text);
            // Narrow has freed the last string. Without the reset, a query that leaves its output
            // untouched would have the same string freed twice.
            text = nullptr;
            reader->get_accDescription(child, &text);
            view.description = Narrow(text);
            VARIANT role;
            VariantInit(&role);
            reader->get_accRole(child, &role);
            view.role = RoleName(role.vt == VT_I4 ? role.lVal : -1);
            long left = 0, top = 0, width = 0, height = 0;
            reader->accLocation(&left, &top, &width, &height, child);
            view.rect = {left - origin.x, top - origin.y, width, height};
            text = nullptr;
            reader->get_accDefaultAction(child, &text);
            view.action = Narrow(text);
            VARIANT state;
            VariantInit(&state);
            reader->get_accState(child, &state);
            view.states = StatesOf(state.vt == VT_I4 ? state.lVal : 0);
            views.push_back(std::move(view));
        }
        return views;
    }

    // The suite counts children from 0, so child 0 is MSAA's id 1; passing the number unchanged
    // would make 0 mean the window itself.
    void DoReaderAction(forms::Form& form, int child) override {
        platform::win32::ComPtr<IAccessible> reader = ReaderOf(Handle(form));
        reader->accDoDefaultAction(Child(child + 1));
        win32_.DispatchPending();
    }

    std::optional<forms::ReaderTarget> ReaderChildAt(forms::Form& form,
                                                     forms::Point client) override {
        // accHitTest takes screen coordinates, so the client point is converted first. A point
        // outside the window isn't answered with S_OK and comes back as nullopt.
        POINT screen{client.x, client.y};
        ClientToScreen(Handle(form), &screen);
        VARIANT child;
        VariantInit(&child);
        const auto reader = ReaderOf(Handle(form));
        const HRESULT answered = reader->accHitTest(screen.x, screen.y, &child);
        return TargetOf(reader.Get(), answered, child);
    }

    std::optional<forms::ReaderTarget> ReaderFocus(forms::Form& form) override {
        // A focus change may still be in the queue; it is settled before the question is put.
        win32_.DispatchPending();
        VARIANT child;
        VariantInit(&child);
        const auto reader = ReaderOf(Handle(form));
        const HRESULT answered = reader->get_accFocus(&child);
        return TargetOf(reader.Get(), answered, child);
    }

    std::vector<Heard> Listen(const std::function<void()>& act) override {
        std::vector<Heard> result;
        // The callback finds this vector through the pointer. There is one such pointer, so calls
        // to Listen can't be nested, and it is set back to null before the vector goes away.
        heard = &result;
        // Out of context, as a reader in another process listens: the events come
        // through this thread's queue.
        const HWINEVENTHOOK hook =
            SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, &Hear,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        act();
        // Out-of-context events reach Hear while the thread takes messages, so this has to come
        // after act and before the unhooking; otherwise events raised by act would go unheard.
        win32_.DispatchPending();
        UnhookWinEvent(hook);
        heard = nullptr;
        return result;
    }

    bool ReaderCallFails(forms::Form& form) override {
        // Fetched before the failure is armed: obtaining the object may allocate, and would use up
        // the one failure meant for the name.
        platform::win32::ComPtr<IAccessible> reader = ReaderOf(Handle(form));
        BSTR name = nullptr;
        HRESULT answered = S_OK;
        {
            NextAllocationFails failing;
            answered = reader->get_accName(Child(CHILDID_SELF), &name);
        }
        // Called to free the name in case the query delivered one after all; the text itself is of
        // no interest.
        Narrow(name);
        return FAILED(answered);
    }

    // The window's client object, as a reader in this process gets it.
    static platform::win32::ComPtr<IAccessible> ReaderOf(HWND window) {
        // Remains empty if the window gives no object. The result code isn't passed on, so tests
        // check the pointer before they use it.
        platform::win32::ComPtr<IAccessible> reader;
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                   platform::win32::kIidIAccessible,
                                   reinterpret_cast<void**>(reader.Put()));
        return reader;
    }

    HWND Handle(forms::Form& form) { return Window(form).Handle(); }

private:
    // A cast to a reference throws std::bad_cast if the form's host is of another type, so a
    // mix-up fails at once and doesn't yield a null.
    platform::win32::FormWindow& Window(forms::Form& form) {
        return dynamic_cast<platform::win32::FormWindow&>(HostOf(form));
    }
};

Win32Driver* driver = nullptr;

// What only MSAA has: navigation, hit-testing, focus, and an object that outlives
// its window.
class Win32Readers : public testing::Test {
protected:
    // Each test gets a fixture of its own and so a newly started program; windows opened or texts
    // changed by one test don't carry over to the next.
    Win32Readers() { program_.StartUp(); }

    platform::win32::ComPtr<IAccessible> MainWindowReader() {
        return Win32Driver::ReaderOf(driver->Handle(program_.Form1()));
    }
    // Goes from a control's name to its index in the form, then to its place in the readers'
    // description, then to MSAA's count from 1. A control that readers aren't told of gives -1,
    // which is no child's id.
    LONG ChildIdOf(std::string_view control) {
        const std::optional<std::size_t> index =
            forms::DescribeForReaders(program_.Form1())
                .IndexOf(program_.Form1().ControlIndex(control));
        return index ? static_cast<LONG>(*index) + 1 : -1;
    }

    // The fixed string keeps the countdown the same on each run; the help text test below relies
    // on it for its 223 days.
    app::Program program_{driver->Backend(), [] { return std::string("10-10-1998"); }};
};

// Reads plain numbers only. An answer holding an object gives -1 here, so where the button may be
// the answer, ChildIdIn is used instead.
LONG Id(const VARIANT& child) {
    return child.vt == VT_I4 ? child.lVal : -1;
}

TEST_F(Win32Readers, NavigationWalksTheChildrenInReadingOrder) {
    const auto reader = MainWindowReader();
    ASSERT_TRUE(reader);
    long count = 0;
    ASSERT_EQ(reader->get_accChildCount(&count), S_OK);
    VARIANT next;
    ASSERT_EQ(reader->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &next), S_OK);
    std::vector<LONG> visited;
    // The button is an object of its own; the reader steps on from its number.
    while (ChildIdIn(reader.Get(), next) > 0) {
        // The number is taken before the VARIANT is cleared, as the answer may be an object that
        // clearing would release.
        visited.push_back(ChildIdIn(reader.Get(), next));
        VariantClear(&next);
        // Each step starts from the number just visited and is asked of the window's object, so
        // the walk works alike for children with and without an object of their own.
        if (reader->accNavigate(NAVDIR_NEXT, Child(visited.back()), &next) != S_OK) {
            break;
        }
    }
    // The ids 1 to count in order: with 4 children, 1, 2, 3, 4. A child that is skipped, repeated
    // or out of order makes the comparison fail.
    std::vector<LONG> all(static_cast<std::size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        all[static_cast<std::size_t>(i)] = i + 1;
    }
    EXPECT_EQ(visited, all);
    ASSERT_EQ(reader->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &next), S_OK);
    EXPECT_EQ(ChildIdIn(reader.Get(), next), count);
    VariantClear(&next);
    // Nothing comes before the first child, and the answer says so with S_FALSE instead of
    // wrapping round to the last.
    EXPECT_EQ(reader->accNavigate(NAVDIR_PREVIOUS, Child(1), &next), S_FALSE);
}

TEST_F(Win32Readers, HitTestingFindsTheControlAClickWouldReachAndSkipsDecoration) {
    const auto reader = MainWindowReader();
    ASSERT_TRUE(reader);
    const HWND window = driver->Handle(program_.Form1());
    const auto hit = [&](forms::Point client) {
        POINT screen{client.x, client.y};
        ClientToScreen(window, &screen);
        VARIANT child;
        reader->accHitTest(screen.x, screen.y, &child);
        return Id(child);
    };
    // The laid-out rectangle is in client pixels, so the point five pixels inside its corner can
    // go to hit as it is.
    const forms::Rect logo =
        program_.Form1().Layout().controls[program_.Form1().ControlIndex(ui::Form1::kLogo)].rect;
    EXPECT_EQ(hit({logo.left + 5, logo.top + 5}), ChildIdOf(ui::Form1::kLogo));
    EXPECT_EQ(hit({20, 210}), CHILDID_SELF) << "only the starfield lies there";
    VARIANT outside;
    EXPECT_EQ(reader->accHitTest(-30000, -30000, &outside), S_FALSE);
}

TEST_F(Win32Readers, TheFocusedButtonIsTheFocusedChild) {
    const auto reader = MainWindowReader();
    ASSERT_TRUE(reader);
    VARIANT focus;
    ASSERT_EQ(reader->get_accFocus(&focus), S_OK);
    const LONG focused = ChildIdIn(reader.Get(), focus);
    VariantClear(&focus);
    EXPECT_EQ(focused, ChildIdOf(ui::Form1::kEndButton));
    VARIANT state;
    ASSERT_EQ(reader->get_accState(Child(focused), &state), S_OK);
    // The mask leaves just the two flags in question, and both must be set; other state flags
    // don't affect the result.
    EXPECT_EQ(state.lVal & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    VARIANT role;
    ASSERT_EQ(reader->get_accRole(Child(ChildIdOf(ui::Form1::kCount)), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    BSTR action = nullptr;
    EXPECT_EQ(reader->get_accDefaultAction(Child(ChildIdOf(ui::Form1::kCount)), &action),
              DISP_E_MEMBERNOTFOUND)
        << "the count has no click handler";
    EXPECT_EQ(reader->accDoDefaultAction(Child(ChildIdOf(ui::Form1::kCount))),
              DISP_E_MEMBERNOTFOUND);
    // An id beyond the children is refused as a bad argument, which differs from the answer for a
    // child that exists but lacks the member asked for.
    EXPECT_EQ(reader->get_accName(Child(99), &action), E_INVALIDARG);
}

// Asked as readers ask: through the window's tree, from the button's own window, at
// its place, from the focus and by a step, a reader meets the one object, the
// engine's child for the button, and no second X.
TEST_F(Win32Readers, TheButtonIsOneObjectWhereverAReaderMeetsIt) {
    const auto reader = MainWindowReader();
    ASSERT_TRUE(reader);
    const HWND window = driver->Handle(program_.Form1());
    const HWND buttonWindow = FindWindowExW(window, nullptr, L"BUTTON", nullptr);
    ASSERT_NE(buttonWindow, nullptr);
    const LONG id = ChildIdOf(ui::Form1::kEndButton);

    platform::win32::ComPtr<IDispatch> child;
    // S_OK, and not S_FALSE, means that this child has an object of its own and isn't merely a
    // number of the window.
    ASSERT_EQ(reader->get_accChild(Child(id), child.Put()), S_OK);
    const auto own = Win32Driver::ReaderOf(buttonWindow);
    ASSERT_TRUE(own);
    EXPECT_TRUE(SameObject(child.Get(), own.Get())) << "the tree's X is the button window's";

    VARIANT met;
    ASSERT_EQ(reader->get_accFocus(&met), S_OK);
    EXPECT_EQ(met.vt, VT_DISPATCH);
    // The type is checked before pdispVal is read, because the VARIANT is a union and the member
    // means something only for VT_DISPATCH.
    EXPECT_TRUE(met.vt == VT_DISPATCH && SameObject(met.pdispVal, own.Get())) << "the focus";
    // Releases the reference the answer carried. It is repeated before each reuse of met, since
    // the next call writes over the VARIANT without releasing what it held.
    VariantClear(&met);
    RECT place{};
    GetWindowRect(buttonWindow, &place);
    ASSERT_EQ(
        reader->accHitTest((place.left + place.right) / 2, (place.top + place.bottom) / 2, &met),
        S_OK);
    EXPECT_TRUE(met.vt == VT_DISPATCH && SameObject(met.pdispVal, own.Get())) << "its place";
    VariantClear(&met);
    ASSERT_EQ(reader->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &met), S_OK);
    EXPECT_TRUE(met.vt == VT_DISPATCH && SameObject(met.pdispVal, own.Get()))
        << "the first in reading order";
    VariantClear(&met);

    // What it says of itself is what the window says of its child.
    const VARIANT self = Child(CHILDID_SELF);
    // Runs the same comparison over three methods of one signature, held as member pointers: the
    // button's object is asked about itself and the window's object about its child.
    for (const auto& [what, ask] : std::vector<
             std::pair<std::string, HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*)>>{
             {"name", &IAccessible::get_accName},
             {"description", &IAccessible::get_accDescription},
             {"default action", &IAccessible::get_accDefaultAction}}) {
        BSTR mine = nullptr;
        BSTR theirs = nullptr;
        EXPECT_EQ((own.Get()->*ask)(self, &mine), S_OK) << what;
        (reader.Get()->*ask)(Child(id), &theirs);
        EXPECT_EQ(Narrow(mine), Narrow(theirs)) << what;
    }
    // The loop above proves only that the two sides agree; the exact texts are checked here so
    // that they can't agree on something wrong.
    BSTR text = nullptr;
    own->get_accName(self, &text);
    EXPECT_EQ(Narrow(text), "X");
    text = nullptr;
    own->get_accDescription(self, &text);
    EXPECT_EQ(Narrow(text), "Ends the countdown");
    text = nullptr;
    own->get_accDefaultAction(self, &text);
    EXPECT_EQ(Narrow(text), "Press");
    VARIANT role;
    ASSERT_EQ(own->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    VARIANT state;
    ASSERT_EQ(own->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    // Where the window says its child stands: the part of the button inside it.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(own->accLocation(&left, &top, &width, &height, self), S_OK);
    long childLeft = 0, childTop = 0, childWidth = 0, childHeight = 0;
    ASSERT_EQ(reader->accLocation(&childLeft, &childTop, &childWidth, &childHeight, Child(id)),
              S_OK);
    EXPECT_EQ(std::vector<long>({left, top, width, height}),
              std::vector<long>({childLeft, childTop, childWidth, childHeight}));
    // Two empty rectangles would also have compared equal, so the size is checked on its own.
    EXPECT_GT(width, 0);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    long count = -1;
    ASSERT_EQ(own->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(own->get_accFocus(&met), S_OK);
    EXPECT_EQ(Id(met), CHILDID_SELF);

    platform::win32::ComPtr<IDispatch> parent;
    ASSERT_EQ(own->get_accParent(parent.Put()), S_OK);
    EXPECT_TRUE(SameObject(parent.Get(), reader.Get())) << "its parent is the window's client";
    HWND found = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(own.Get(), &found), S_OK);
    EXPECT_EQ(found, buttonWindow);

    // Every child a client lists, read as it reads each: one X among them.
    long children = 0;
    ASSERT_EQ(reader->get_accChildCount(&children), S_OK);
    // Value-initialised entries are VT_EMPTY. AccessibleChildren fills them either with numbers or
    // with objects, and the references to those objects then belong to this test, which clears
    // each entry in the loop.
    std::vector<VARIANT> listed(static_cast<std::size_t>(children));
    long obtained = 0;
    ASSERT_EQ(AccessibleChildren(reader.Get(), 0, children, listed.data(), &obtained), S_OK);
    EXPECT_EQ(obtained, children);
    int named = 0;
    for (long i = 0; i < obtained; ++i) {
        VARIANT& entry = listed[static_cast<std::size_t>(i)];
        BSTR name = nullptr;
        // An object is asked about itself, a number is asked of the window that listed it. Mixing
        // the two would name the window in place of the child.
        if (entry.vt == VT_DISPATCH) {
            platform::win32::ComPtr<IAccessible> object;
            entry.pdispVal->QueryInterface(platform::win32::kIidIAccessible,
                                           reinterpret_cast<void**>(object.Put()));
            if (object) {
                object->get_accName(self, &name);
            }
        } else {
            reader->get_accName(entry, &name);
        }
        named += Narrow(name) == "X" ? 1 : 0;
        VariantClear(&entry);
    }
    EXPECT_EQ(named, 1);
}

// UI Automation's bridge passes accHelp on as the help text and has no description:
// every text MSAA's readers find as a description is the help text too, and a
// change of it is heard as one.
std::vector<std::string>* helpHeard = nullptr;

// Needs no check of the event's type, since its hook covers the help event alone. An event whose
// object can't be fetched isn't recorded.
void CALLBACK HearHelp(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    platform::win32::ComPtr<IAccessible> element;
    VARIANT id;
    VariantInit(&id);
    if (helpHeard != nullptr &&
        SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), element.Put(), &id))) {
        BSTR help = nullptr;
        element->get_accHelp(id, &help);
        helpHeard->push_back(Narrow(help));
    }
}

TEST_F(Win32Readers, EveryDescriptionIsTheHelpTextUIAutomationReads) {
    const auto reader = MainWindowReader();
    ASSERT_TRUE(reader);
    const LONG button = ChildIdOf(ui::Form1::kEndButton);
    const struct {
        LONG id;
        std::string help;
    } cases[] = {
        {CHILDID_SELF, "There are 223 days left to the premiere of VELMORA: The Ombrelith"},
        {ChildIdOf(ui::Form1::kLogo), "Opens the about window"},
        {button, "Ends the countdown"},
        {ChildIdOf(ui::Form1::kCount), ""},
    };
    for (const auto& each : cases) {
        BSTR help = nullptr;
        BSTR description = nullptr;
        // A child without help answers S_FALSE, and the null string then compares equal to the
        // empty text in the table.
        EXPECT_EQ(reader->get_accHelp(Child(each.id), &help), each.help.empty() ? S_FALSE : S_OK)
            << each.id;
        reader->get_accDescription(Child(each.id), &description);
        EXPECT_EQ(Narrow(help), each.help) << each.id;
        EXPECT_EQ(Narrow(description), each.help) << each.id;
    }
    BSTR help = nullptr;
    const auto own = Win32Driver::ReaderOf(
        FindWindowExW(driver->Handle(program_.Form1()), nullptr, L"BUTTON", nullptr));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->get_accHelp(Child(CHILDID_SELF), &help), S_OK);
    EXPECT_EQ(Narrow(help), "Ends the countdown") << "the button's own window's object";

    std::vector<std::string> heard;
    helpHeard = &heard;
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_HELPCHANGE, EVENT_OBJECT_HELPCHANGE, nullptr, &HearHelp,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    // Changing the count's text also changes the window's help text, which contains the number.
    // One event is expected, carrying the sentence with the new value.
    program_.Form1().SetText(ui::Form1::kCount, "-7");
    // The events come through this thread's queue, as a reader elsewhere hears them.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    helpHeard = nullptr;
    EXPECT_EQ(heard, std::vector<std::string>{
                         "There are -7 days left to the premiere of VELMORA: The Ombrelith"});
}

// A focus event as a reader receives it: the window it names, and whether the
// object found from it says it holds the focus.
struct FocusEvent {
    // The window, object and child are kept as the event names them, so a test can tell an event
    // from the button's own window from one that names a child of the main window.
    HWND window;
    LONG object;
    LONG child;
    bool focused;
};

std::vector<FocusEvent>* focusEvents = nullptr;

void CALLBACK HearFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (focusEvents == nullptr) {
        return;
    }
    // Remains false if the object can't be fetched or gives no numeric state. The event is
    // recorded all the same, so the number of events is exact.
    bool focused = false;
    platform::win32::ComPtr<IAccessible> element;
    VARIANT id;
    VariantInit(&id);
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), element.Put(), &id))) {
        VARIANT state;
        VariantInit(&state);
        focused = element->get_accState(id, &state) == S_OK && state.vt == VT_I4 &&
                  (state.lVal & STATE_SYSTEM_FOCUSED) != 0;
    }
    focusEvents->push_back({window, object, child, focused});
}

// Every focus event raised in the process while act runs, from the platform or
// the program, as a reader in another process receives them.
std::vector<FocusEvent> FocusEventsOf(const std::function<void()>& act) {
    std::vector<FocusEvent> result;
    focusEvents = &result;
    {
        // The handle unhooks at the end of this block, after the queue has been emptied and before
        // the pointer to the results is reset.
        const platform::win32::UniqueHandle<HWINEVENTHOOK, platform::win32::release::WinEventHook>
            hook(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &HearFocus,
                                 GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT));
        act();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    focusEvents = nullptr;
    return result;
}

// Windows raises the focus event of the window SetFocus gives the keyboard to;
// Wine 10 does too, Wine 8 only when the focus comes from another window of the
// thread. Either way a reader hears one, of the window GetFocus names.
TEST_F(Win32Readers, AReaderHearsTheFocusOnceFromTheWindowThatHoldsTheKeyboard) {
    const HWND main = driver->Handle(program_.Form1());
    const HWND button = GetWindow(main, GW_CHILD);
    ASSERT_TRUE(MainWindowReader());  // a reader has the window
    // ChildIdOf counts from 1 and DoReaderAction from 0, hence the subtraction. The logo's action
    // opens the about window.
    driver->DoReaderAction(program_.Form1(), ChildIdOf(ui::Form1::kLogo) - 1);
    ASSERT_TRUE(program_.HasForm2());
    const HWND aboutWindow = driver->Handle(program_.Form2());
    ASSERT_TRUE(Win32Driver::ReaderOf(aboutWindow));

    // Back from the about window: the focus comes from a hidden window.
    const std::vector<FocusEvent> back = FocusEventsOf([&] {
        const std::optional<std::size_t> logo =
            forms::DescribeForReaders(program_.Form2())
                .IndexOf(program_.Form2().ControlIndex(ui::Form2::kLogo));
        // Inside the lambda a failed assertion leaves the lambda only; the test goes on and then
        // fails on the focus and the event count below.
        ASSERT_TRUE(logo);
        driver->DoReaderAction(program_.Form2(), static_cast<int>(*logo));
    });
    ASSERT_EQ(GetFocus(), button);
    // Exactly one: no event would leave the reader silent, and two would have it announce the
    // button twice.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].window, button);
    EXPECT_EQ(back[0].object, OBJID_CLIENT);
    EXPECT_EQ(back[0].child, CHILDID_SELF);
    EXPECT_TRUE(back[0].focused);

    // Activated from another window of the thread, which held the focus.
    platform::win32::WindowHandle other(CreateWindowExW(0, L"STATIC", L"Another window",
                                                        WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                                        nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(other);
    // Activates the other window and gives it the keyboard, outside the recording, so that only
    // the events of the way back are counted.
    SetActiveWindow(other.Get());
    SetFocus(other.Get());
    const std::vector<FocusEvent> fromOther = FocusEventsOf([&] { SetActiveWindow(main); });
    other.Reset();
    ASSERT_EQ(GetFocus(), button);
    ASSERT_EQ(fromOther.size(), 1u);
    EXPECT_EQ(fromOther[0].window, button);
    EXPECT_TRUE(fromOther[0].focused);
}

TEST(Win32ReaderLifetime, AClientHoldingTheObjectPastItsWindowIsToldTheWindowIsGone) {
    // Declared outside the block so that the reference outlives the program whose window it came
    // from.
    platform::win32::ComPtr<IAccessible> held;
    {
        app::Program program(driver->Backend(), [] { return std::string("10-10-1998"); });
        program.StartUp();
        held = Win32Driver::ReaderOf(driver->Handle(program.Form1()));
        ASSERT_TRUE(held);
        BSTR name = nullptr;
        // The object must answer while the window exists; otherwise the failures expected below
        // would prove nothing about its end.
        ASSERT_EQ(held->get_accName(Child(CHILDID_SELF), &name), S_OK);
        EXPECT_EQ(Narrow(name), "Velmora: The Ombrelith Countdown");
    }  // the program and its windows are gone
    BSTR name = nullptr;
    // The object's memory is still held by this reference, so the call is valid. It must answer
    // with an error and not reach for the form, which no longer exists; the same goes for the
    // count, the action and the hit test.
    EXPECT_EQ(held->get_accName(Child(CHILDID_SELF), &name), RPC_E_DISCONNECTED);
    long count = 0;
    EXPECT_EQ(held->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(held->accDoDefaultAction(Child(1)), RPC_E_DISCONNECTED);
    VARIANT child;
    EXPECT_EQ(held->accHitTest(0, 0, &child), RPC_E_DISCONNECTED);
}  // the reader's last reference goes here, long after the window

}  // namespace

// Valid once main has set the pointer, so it must not be called while static objects are being
// initialised.
Driver& TheDriver() {
    return *driver;
}

}  // namespace conformance

int main(int argc, char** argv) {
    // A local of main, so it outlives the run of the tests, and with it the backend that their
    // programs use.
    conformance::Win32Driver driver(GetModuleHandleW(nullptr));
    conformance::driver = &driver;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
