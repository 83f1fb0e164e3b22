// A UI Automation client, as Windows' screen readers are: it reads the program's
// windows through IUIAutomation and hears its focus changes and alerts, from a
// process of its own. The end-to-end suite drives it through standard input, one
// command a line, and reads its answers from standard output, one line each:
//
//   tree <caption>   every element of the window with that caption, depth first in
//                    the raw view: "element <depth> <line fields>", then "end"
//   focused          the element that holds the focus: "focused <line fields>", "end"
//   keyboard         where the system has the keyboard: "keyboard <window handle>
//                    <caption of its top-level window>", "end"
//
// and, as they happen, from the start until standard input ends,
//
//   focus <line fields>    a focus-changed event
//   alert <line fields>    a SystemAlert event, for its source
//
// where <line fields> are "<control type id> <left> <top> <width> <height>
// <native window handle> <name>": the name last, as it may hold spaces, in UTF-8.
// It prints "ready" once it listens, and ends with status 0 when standard input ends.
//
// Wine 10's UI Automation leaves some of the interface as stubs: the view walkers'
// getters (so the walker comes from CreateTreeWalker with the raw-view condition)
// and GetCurrentPropertyValue (so every property is read with ...Ex).
#include <uiautomation.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "platform/win32/com_ptr.h"

namespace {

using platform::win32::ComPtr;

// Defined here: the import libraries' GUIDs have been wrong bytes for some interfaces.
constexpr CLSID kClsidCUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID kIidIUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID kIidFocusChangedEventHandler = {
    0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};
constexpr IID kIidEventHandler = {
    0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};

// Only the system's own libraries, from System32, whatever lies beside this program.
void RestrictLibrarySearchToSystem32() {
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}

// COM on this thread, in the multithreaded apartment: the event handlers are called
// on UI Automation's own threads while the main thread waits for commands.
class MultithreadedApartment {
public:
    MultithreadedApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~MultithreadedApartment() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    MultithreadedApartment(const MultithreadedApartment&) = delete;
    MultithreadedApartment& operator=(const MultithreadedApartment&) = delete;
    HRESULT Result() const { return result_; }

private:
    HRESULT result_;
};

class Variant {
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* Put() {
        VariantClear(&value_);
        return &value_;
    }
    const VARIANT& Get() const { return value_; }

private:
    VARIANT value_;
};

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    // One element a line, whatever a name holds.
    for (char& c : utf8) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return utf8;
}

std::wstring Wide(const std::string& utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The element's line fields; a property the element cannot give reads as empty or 0.
std::string Fields(IUIAutomationElement* element) {
    Variant type;
    Variant rect;
    Variant window;
    Variant name;
    long controlType = 0;
    if (SUCCEEDED(
            element->GetCurrentPropertyValueEx(UIA_ControlTypePropertyId, FALSE, type.Put())) &&
        type.Get().vt == VT_I4) {
        controlType = type.Get().lVal;
    }
    double box[4] = {0, 0, 0, 0};
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_BoundingRectanglePropertyId, FALSE,
                                                     rect.Put())) &&
        rect.Get().vt == (VT_ARRAY | VT_R8) && rect.Get().parray != nullptr) {
        const SAFEARRAY* array = rect.Get().parray;
        if (array->cDims == 1 && array->rgsabound[0].cElements == 4) {
            const auto* values = static_cast<const double*>(array->pvData);
            for (int i = 0; i < 4; ++i) {
                box[i] = values[i];
            }
        }
    }
    long long handle = 0;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_NativeWindowHandlePropertyId, FALSE,
                                                     window.Put())) &&
        window.Get().vt == VT_I4) {
        handle = window.Get().lVal;
    }
    std::string text;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_NamePropertyId, FALSE, name.Put())) &&
        name.Get().vt == VT_BSTR && name.Get().bstrVal != nullptr) {
        text = Utf8(name.Get().bstrVal, static_cast<int>(SysStringLen(name.Get().bstrVal)));
    }
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%ld %.0f %.0f %.0f %.0f %lld ", controlType, box[0],
                  box[1], box[2], box[3], handle);
    return numbers + text;
}

// Lines come from the main thread and from the handlers' threads: whole lines, each
// out at once.
class Output {
public:
    void Line(const std::string& line) {
        const std::lock_guard lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

private:
    std::mutex mutex_;
};

// The handlers live on main's stack and are unregistered before they go, so a
// reference count is all COM needs of them.
template <class Interface>
class Handler : public Interface {
public:
    Handler(const IID& iid, Output& output) : iid_(iid), output_(output) {}
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

protected:
    Output& output() { return output_; }

private:
    const IID& iid_;
    Output& output_;
};

class FocusHandler final : public Handler<IUIAutomationFocusChangedEventHandler> {
public:
    explicit FocusHandler(Output& output) : Handler(kIidFocusChangedEventHandler, output) {}
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
        output().Line("focus " + (sender ? Fields(sender) : std::string("0 0 0 0 0 0 ")));
        return S_OK;
    }
};

class AlertHandler final : public Handler<IUIAutomationEventHandler> {
public:
    explicit AlertHandler(Output& output) : Handler(kIidEventHandler, output) {}
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                    EVENTID event) override {
        if (event == UIA_SystemAlertEventId) {
            output().Line("alert " + (sender ? Fields(sender) : std::string("0 0 0 0 0 0 ")));
        }
        return S_OK;
    }
};

void PrintTree(IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int depth,
               Output& output) {
    output.Line("element " + std::to_string(depth) + " " + Fields(element));
    ComPtr<IUIAutomationElement> child;
    walker->GetFirstChildElement(element, child.Put());
    while (child) {
        PrintTree(walker, child.Get(), depth + 1, output);
        ComPtr<IUIAutomationElement> next;
        walker->GetNextSiblingElement(child.Get(), next.Put());
        child = std::move(next);
    }
}

void Tree(IUIAutomation* automation, const std::wstring& caption, Output& output) {
    const HWND window = FindWindowW(nullptr, caption.c_str());
    ComPtr<IUIAutomationElement> element;
    ComPtr<IUIAutomationCondition> raw;
    ComPtr<IUIAutomationTreeWalker> walker;
    if (window == nullptr) {
        output.Line("error no window has that caption");
    } else if (FAILED(automation->ElementFromHandle(window, element.Put())) || !element) {
        output.Line("error ElementFromHandle failed");
    } else if (FAILED(automation->get_RawViewCondition(raw.Put())) ||
               FAILED(automation->CreateTreeWalker(raw.Get(), walker.Put())) || !walker) {
        output.Line("error no raw-view walker");
    } else {
        PrintTree(walker.Get(), element.Get(), 0, output);
    }
    output.Line("end");
}

void Focused(IUIAutomation* automation, Output& output) {
    ComPtr<IUIAutomationElement> element;
    if (FAILED(automation->GetFocusedElement(element.Put())) || !element) {
        output.Line("error GetFocusedElement failed");
    } else {
        output.Line("focused " + Fields(element.Get()));
    }
    output.Line("end");
}

// As the system has it, apart from UI Automation: the window with the keyboard focus
// in the foreground window's thread.
void Keyboard(Output& output) {
    const HWND foreground = GetForegroundWindow();
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (foreground == nullptr ||
        !GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &thread)) {
        output.Line("keyboard 0 ");
    } else {
        const HWND root = thread.hwndFocus ? GetAncestor(thread.hwndFocus, GA_ROOT) : nullptr;
        wchar_t caption[256] = L"";
        const int length = root ? GetWindowTextW(root, caption, 256) : 0;
        output.Line("keyboard " +
                    std::to_string(reinterpret_cast<std::uintptr_t>(thread.hwndFocus)) + " " +
                    Utf8(caption, length));
    }
    output.Line("end");
}

// What a run that cannot listen says, with its status: 3 where the system has no UI
// Automation client at all.
int Fail(Output& output, const char* what, HRESULT result, int status) {
    char line[160];
    std::snprintf(line, sizeof line, "error %s (0x%08lx)", what,
                  static_cast<unsigned long>(result));
    output.Line(line);
    return status;
}

}  // namespace

int main() {
    RestrictLibrarySearchToSystem32();
    Output output;
    const MultithreadedApartment apartment;
    if (FAILED(apartment.Result())) {
        return Fail(output, "CoInitializeEx failed", apartment.Result(), 1);
    }
    ComPtr<IUIAutomation> automation;
    const HRESULT created =
        CoCreateInstance(kClsidCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, kIidIUIAutomation,
                         reinterpret_cast<void**>(automation.Put()));
    if (FAILED(created) || !automation) {
        return Fail(output, "no UI Automation client: CoCreateInstance(CLSID_CUIAutomation)",
                    created, 3);
    }
    ComPtr<IUIAutomationElement> root;
    HRESULT result = automation->GetRootElement(root.Put());
    if (FAILED(result) || !root) {
        return Fail(output, "GetRootElement failed", result, 1);
    }
    FocusHandler focus(output);
    AlertHandler alert(output);
    result = automation->AddFocusChangedEventHandler(nullptr, &focus);
    if (FAILED(result)) {
        return Fail(output, "AddFocusChangedEventHandler failed", result, 1);
    }
    result = automation->AddAutomationEventHandler(UIA_SystemAlertEventId, root.Get(),
                                                   TreeScope_Subtree, nullptr, &alert);
    if (FAILED(result)) {
        automation->RemoveAllEventHandlers();
        return Fail(output, "AddAutomationEventHandler failed", result, 1);
    }
    output.Line("ready");

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("tree ")) {
            Tree(automation.Get(), Wide(line.substr(5)), output);
        } else if (line == "focused") {
            Focused(automation.Get(), output);
        } else if (line == "keyboard") {
            Keyboard(output);
        } else {
            output.Line("error unknown command");
            output.Line("end");
        }
    }
    automation->RemoveAllEventHandlers();
    return 0;
}
