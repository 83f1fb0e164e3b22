#pragma once

#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>

#include "forms/reader_access.h"
#include "forms/form.h"
#include "platform/win32/reader_libraries.h"

namespace platform::win32 {

// IAccessible's interface id, spelt out: a MinGW import library's symbol for it
// can resolve to the wrong bytes.
inline constexpr IID kIidIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The message that carries out a reader's default action from the window's own
// queue, as a click would be; wParam is the control's place in the design plus
// one, or 0 for the window itself.
inline constexpr UINT kDefaultActionMessage = WM_APP + 1;

// What a screen reader (through MSAA, or UI Automation's bridge to it) finds in a
// form's window: the client area with the engine's model as its simple children,
// numbered from 1 in reading order. It lives as long as a client holds it; once
// its window is gone every call answers RPC_E_DISCONNECTED.
class FormAccessible final : public IAccessible {
public:
    // With one reference, the caller's. button is the window's native push button,
    // if it has one; libraries are loaded and outlive the window.
    static FormAccessible* Create(forms::Form& form, HWND window, HWND button,
                                  const ReaderLibraries& libraries);

    // The window is going: from now on the object only answers that it is gone.
    void Disconnect();

    // The child id of a control; none when the control is hidden from readers.
    std::optional<LONG> ChildIdOf(std::size_t control) const;
    // The child id of the push button, if the window has one.
    std::optional<LONG> PushButtonChildId() const;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: readers call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

private:
    FormAccessible(forms::Form& form, HWND window, HWND button, const ReaderLibraries& libraries)
        : form_(&form), window_(window), button_(button), libraries_(&libraries) {}
    ~FormAccessible() = default;

    // The element a VARIANT names in the model now, or why there is none.
    HRESULT Find(const VARIANT& child, forms::AccessibleWindow& model,
                 const forms::AccessibleElement*& element) const;
    // What a question about something the element does not have answers: the
    // given answer for an element that exists, or why there is none.
    HRESULT Absent(const VARIANT& child, HRESULT answer) const;
    // A BSTR of the text, or S_FALSE and none for no text.
    HRESULT ToBstr(const std::string& text, BSTR* out) const;
    HRESULT Text(const VARIANT& child, std::string forms::AccessibleElement::*field,
                 BSTR* text) const;

    ULONG references_ = 1;
    forms::Form* form_;  // null once the window is gone
    HWND window_;
    HWND button_;
    const ReaderLibraries* libraries_;  // null with the window
};

}  // namespace platform::win32
