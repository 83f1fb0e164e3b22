#pragma once

#include <oleacc.h>
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "forms/form.h"
#include "forms/reader_access.h"
#include "platform/callback_failure.h"
#include "platform/win32/reader_libraries.h"

namespace platform::win32 {

// IAccessible's interface id, spelt out: a MinGW import library's symbol for it
// can resolve to the wrong bytes.
inline constexpr IID kIidIAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The child id MSAA names an element of a form's window by, in events and
// answers alike: its place in reading order from 1, CHILDID_SELF for the window.
LONG ChildIdOf(const forms::ReaderTarget& target);

// What a screen reader (through MSAA, or UI Automation's bridge to it) finds in a
// form's window: the client area with the engine's model as its children, numbered
// from 1 in reading order. A child that is a native window of its own (the push
// button) is that window's client object, this class too, whose parent is the
// window's: asked for by its number, reached by a step, a point or the focus, or
// from its own window, it is the one object, so a reader never meets the button
// twice. Every answer is the engine's, converted; what the engine throws is kept in
// the window's failure, as in its window procedure, and the reader is answered
// E_FAIL. It lives as long as a client holds it; once its window is gone every call
// answers RPC_E_DISCONNECTED.
class FormAccessible final : public IAccessible, public IOleWindow {
public:
    // The client object of the form's window, with one reference, the caller's.
    // libraries are loaded; they and failure outlive the window.
    static FormAccessible* Create(forms::Form& form, HWND window, const ReaderLibraries& libraries,
                                  CallbackFailure& failure);
    // The client object of native, the window of the form's control, a child of
    // window's object; with one reference, the caller's.
    static FormAccessible* CreateForControl(FormAccessible& window, HWND native,
                                            std::size_t control);

    // The window is going: from now on the object only answers that it is gone.
    // The window's object and its control's go together.
    void Disconnect();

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

    // IOleWindow: which window the object is the client area of, as the system's
    // own objects say, so that a client finds a native child's window from it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override;

private:
    FormAccessible(forms::Form& form, HWND window, const ReaderLibraries& libraries,
                   CallbackFailure& failure)
        : form_(&form),
          window_(window),
          native_(window),
          libraries_(&libraries),
          failure_(&failure) {}
    ~FormAccessible() = default;

    // The element a VARIANT names in the model: for the window's object the window
    // or a child by its number, for a control's only itself, as CHILDID_SELF.
    std::optional<forms::ReaderTarget> TargetOf(const forms::AccessibleWindow& model,
                                                const VARIANT& child) const;
    // Names an element of the model to the reader, from this object: a child of the
    // window by its number, or an object of its own as IDispatch. False where this
    // object cannot name it (a simple sibling of a control's object).
    bool Name(const forms::AccessibleWindow& model, const forms::ReaderTarget& target,
              VARIANT* out) const;
    // The object of the element's own native window, if it has one other than this.
    FormAccessible* ObjectOf(const forms::AccessibleElement& element) const;

    // Answers a question about the window: answer(model) runs on the engine's
    // model now, guarded.
    template <class Answer>
    HRESULT Ask(Answer&& answer);
    // Answers a question about the element a VARIANT names: answer(model, element),
    // or E_INVALIDARG when there is no such element.
    template <class Answer>
    HRESULT AskAbout(const VARIANT& child, Answer&& answer);
    // A BSTR of the text, or S_FALSE and none for no text.
    HRESULT ToBstr(std::string_view text, BSTR* out) const;

    ULONG references_ = 1;
    forms::Form* form_;  // null once the window is gone
    HWND window_;        // the form's
    HWND native_;        // the window whose client area this is: the form's or a control's
    const ReaderLibraries* libraries_;  // null with the window
    CallbackFailure* failure_;          // null with the window
    // A control's object: the control, and the window's object, its parent.
    std::optional<std::size_t> control_;
    FormAccessible* parent_ = nullptr;
    // The window's object: its control's, a child (the window holds both, and
    // disconnects both before either goes).
    FormAccessible* controlObject_ = nullptr;
};

}  // namespace platform::win32
