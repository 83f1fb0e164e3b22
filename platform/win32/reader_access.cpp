/*
 * Answers a screen reader's MSAA calls about a form's window, or about a native control in it,
 * from a description requested again for each question. A question about the form's content passes
 * through Ask, which refuses once Disconnect has run and lets no exception out. AskAbout goes on
 * from there to turn the caller's child id into an element of that description, and the method's
 * own lambda fills in the result. The window's object and the control's object are linked to each
 * other, so that each can lead a reader to the other. A reader may hold either one longer than the
 * form lives, so Disconnect must run before the form goes.
 */
#include "platform/win32/reader_access.h"

#include <optional>

#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

// Neither CHILDID_SELF, which is 0, nor a child's number, which starts at 1, so TargetOf turns it
// down for both kinds of object.
constexpr LONG kNoChild = -1;

// The variant comes from the caller and may hold any type. The number is read only from a VT_I4;
// an empty variant, for one, does not pass for the object itself.
LONG ChildId(const VARIANT& child) {
    return child.vt == VT_I4 ? child.lVal : kNoChild;
}

// IOleWindow's interface id, spelt out for the same reason as IAccessible's.
constexpr IID kIidIOleWindow = {
    0x00000114, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A direction outside these eight gives no step, which accNavigate reports as E_INVALIDARG.
std::optional<forms::ReaderStep> StepOf(long direction) {
    switch (direction) {
        case NAVDIR_FIRSTCHILD:
            return forms::ReaderStep::FirstChild;
        case NAVDIR_LASTCHILD:
            return forms::ReaderStep::LastChild;
        case NAVDIR_NEXT:
            return forms::ReaderStep::Next;
        case NAVDIR_PREVIOUS:
            return forms::ReaderStep::Previous;
        case NAVDIR_UP:
            return forms::ReaderStep::Up;
        case NAVDIR_DOWN:
            return forms::ReaderStep::Down;
        case NAVDIR_LEFT:
            return forms::ReaderStep::Left;
        case NAVDIR_RIGHT:
            return forms::ReaderStep::Right;
        default:
            return std::nullopt;
    }
}

// The flags are independent bits and add up: a control that is focusable and focused gives
// 0x100000 | 0x4 = 0x100004.
LONG StateOf(const forms::AccessibleStates& states) {
    LONG flags = 0;
    flags |= states.invisible ? STATE_SYSTEM_INVISIBLE : 0;
    flags |= states.focusable ? STATE_SYSTEM_FOCUSABLE : 0;
    flags |= states.focused ? STATE_SYSTEM_FOCUSED : 0;
    flags |= states.readOnly ? STATE_SYSTEM_READONLY : 0;
    return flags;
}

// VariantInit's work, without a call into oleaut32.dll.
void Empty(VARIANT* out) {
    *out = VARIANT{};
    out->vt = VT_EMPTY;
}

// What the variant held before is overwritten, not released, so this is for results that the
// caller has yet to receive.
void SetChildId(VARIANT* out, LONG id) {
    Empty(out);
    out->vt = VT_I4;
    out->lVal = id;
}

// The object itself, as a reader names it.
VARIANT Self() {
    VARIANT self;
    SetChildId(&self, CHILDID_SELF);
    return self;
}

// The reference added here belongs to whoever receives the variant, who gives it up by clearing
// the variant.
void SetObject(VARIANT* out, IAccessible* object) {
    Empty(out);
    object->AddRef();
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
}

// The window's role is that of a client area, because its object stands for the inside of the
// window; get_accParent leads on to the system's object for the window around it.
LONG RoleOf(forms::AccessibleRole role) {
    switch (role) {
        case forms::AccessibleRole::Window:
            return ROLE_SYSTEM_CLIENT;
        case forms::AccessibleRole::Alert:
            return ROLE_SYSTEM_ALERT;
        case forms::AccessibleRole::StaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case forms::AccessibleRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
        case forms::AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    // Reached only by a value that is none of the enumerators.
    return ROLE_SYSTEM_CLIENT;
}

}  // namespace

// The inverse of TargetOf for the window's object: index 0 becomes id 1, index 2 becomes id 3, and
// a target without a child becomes CHILDID_SELF.
LONG ChildIdOf(const forms::ReaderTarget& target) {
    return target.child ? static_cast<LONG>(*target.child) + 1 : CHILDID_SELF;
}

// Empty text gives a null string and S_FALSE, MSAA's answer for a property without a value.
// Otherwise the caller owns the string and frees it. Reads libraries_, so it may run only while
// the object is connected, as it does inside Ask.
HRESULT FormAccessible::ToBstr(std::string_view text, BSTR* out) const {
    *out = nullptr;
    if (text.empty()) {
        return S_FALSE;
    }
    *out = libraries_->AllocString(Utf16(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

FormAccessible* FormAccessible::Create(forms::Form& form, HWND window,
                                       const ReaderLibraries& libraries, CallbackFailure& failure) {
    // COM's own lifetime: the last Release deletes the object, wherever it is held.
    return new FormAccessible(form, window, libraries, failure);
}

// The window's object must still be connected, since its form, libraries and failure are
// dereferenced here. The new object keeps the form's window in window_, because element rectangles
// are relative to that window's client area, and the control's own window in native_. From here on
// the window's object hands out this one for the control, through ObjectOf.
FormAccessible* FormAccessible::CreateForControl(FormAccessible& window, HWND native,
                                                 std::size_t control) {
    auto* object =
        new FormAccessible(*window.form_, window.window_, *window.libraries_, *window.failure_);
    object->native_ = native;
    object->control_ = control;
    object->parent_ = &window;
    window.controlObject_ = object;
    return object;
}

// Readers may still hold references, so the object stays alive but loses its way to everything it
// does not own. The null form_ is what later calls test before they touch the other pointers. Only
// this object's links are cleared: the one linked to it keeps its pointer here until it is
// disconnected too.
void FormAccessible::Disconnect() {
    form_ = nullptr;
    libraries_ = nullptr;
    failure_ = nullptr;
    window_ = nullptr;
    native_ = nullptr;
    parent_ = nullptr;
    controlObject_ = nullptr;
}

// Children are numbered from 1 in reading order; CHILDID_SELF is the object itself.
std::optional<forms::ReaderTarget> FormAccessible::TargetOf(const forms::AccessibleWindow& model,
                                                            const VARIANT& child) const {
    const LONG id = ChildId(child);
    if (control_) {
        if (id != CHILDID_SELF) {
            return std::nullopt;  // a control's object has no children
        }
        // The control is looked up in the model of this very call, since its place among the
        // children need not stay the same. A control that the model lacks has no target.
        const std::optional<std::size_t> index = model.IndexOf(*control_);
        return index ? std::optional<forms::ReaderTarget>(forms::ReaderTarget{index})
                     : std::nullopt;
    }
    if (id == CHILDID_SELF) {
        return forms::kReaderWindow;
    }
    // The test for ids below 1 must come first: -1 converted to size_t would become a huge index.
    // Id 3 asks for index 2, and an index without an element is refused.
    if (id < 1 || model.Element(forms::ReaderTarget{static_cast<std::size_t>(id) - 1}) == nullptr) {
        return std::nullopt;
    }
    return forms::ReaderTarget{static_cast<std::size_t>(id) - 1};
}

// Gives the separate object for an element that has one, else null, which leaves the element a
// simple child known by its number. Only the window's object finds one, and only after
// CreateForControl has linked it. No reference is added; a caller that passes the pointer on must
// add one.
FormAccessible* FormAccessible::ObjectOf(const forms::AccessibleElement& element) const {
    if (!control_ && controlObject_ != nullptr && element.control &&
        element.control == controlObject_->control_) {
        return controlObject_;
    }
    return nullptr;
}

// Writes the target the way a reader must address it from this object. The window's object uses
// the control's object where there is one and a child id otherwise. The control's object can name
// just itself and its parent. On false, out is left untouched.
bool FormAccessible::Name(const forms::AccessibleWindow& model, const forms::ReaderTarget& target,
                          VARIANT* out) const {
    if (control_) {
        // TargetOf is empty when the model lacks the control, and an empty optional equals no
        // target, so nothing is then mistaken for the control itself.
        if (target == TargetOf(model, Self())) {
            SetChildId(out, CHILDID_SELF);
            return true;
        }
        if (target == forms::kReaderWindow && parent_ != nullptr) {
            SetObject(out, parent_);
            return true;
        }
        return false;  // a simple child of the window: only the window's object names it
    }
    if (const forms::AccessibleElement* element = model.Element(target)) {
        if (FormAccessible* object = ObjectOf(*element)) {
            SetObject(out, object);
            return true;
        }
    }
    SetChildId(out, ChildIdOf(target));
    return true;
}

// Runs answer on a description requested for this call, so a child id means what it means now, not
// what it meant in an earlier call. Callers empty their results first, so a refusal or an
// exception leaves no stray pointer behind.
template <class Answer>
HRESULT FormAccessible::Ask(Answer&& answer) {
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    HRESULT result = E_FAIL;
    // Nothing may leave a COM call, which may come from another process.
    if (!failure_->Guard([&] { result = answer(forms::DescribeForReaders(*form_)); })) {
        return E_FAIL;
    }
    return result;
}

// The answer runs only with a child that exists in the model; any other child gets E_INVALIDARG.
// Methods with nothing to tell use this too, so that a bad child or a disconnected object still
// gets its own error.
template <class Answer>
HRESULT FormAccessible::AskAbout(const VARIANT& child, Answer&& answer) {
    return Ask([&](const forms::AccessibleWindow& model) -> HRESULT {
        const std::optional<forms::ReaderTarget> target = TargetOf(model, child);
        const forms::AccessibleElement* element = target ? model.Element(*target) : nullptr;
        if (element == nullptr) {
            return E_INVALIDARG;
        }
        return answer(model, *element);
    });
}

// IUnknown ------------------------------------------------------------------

HRESULT FormAccessible::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    // COM also requires that each query for IUnknown give the same pointer, as that is how clients
    // compare objects.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kIidIAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    // IOleWindow is a separate base with its own table of methods, so its pointer needs its own
    // cast.
    if (IsEqualIID(iid, kIidIOleWindow)) {
        *object = static_cast<IOleWindow*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FormAccessible::AddRef() {
    return ++references_;
}

ULONG FormAccessible::Release() {
    // The count is copied because references_ is gone once the object has deleted itself.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// IDispatch -------------------------------------------------------------------

HRESULT FormAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    // Zero means no type information, in line with the E_NOTIMPL of the three methods below:
    // callers use the interface's methods directly, not by name or number.
    return S_OK;
}
HRESULT FormAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}
HRESULT FormAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT FormAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
    return E_NOTIMPL;
}

// IAccessible: the tree ---------------------------------------------------------

HRESULT FormAccessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    // This method needs no model and so bypasses Ask. It must make the test itself, before
    // libraries_ and window_ are used.
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    if (parent_ != nullptr) {
        // A control's parent is the window's client area, where readers found it.
        parent_->AddRef();
        *parent = parent_;
        return S_OK;
    }
    // The system's object for the window around the client area.
    return libraries_->CreateStdObject(window_, OBJID_WINDOW, IID_IDispatch,
                                       reinterpret_cast<void**>(parent));
}

HRESULT FormAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    // With four children the window's object answers 4, and the valid ids run from 1 to 4.
    return Ask([&](const forms::AccessibleWindow& model) {
        *count = control_ ? 0 : static_cast<long>(model.children.size());
        return S_OK;
    });
}

HRESULT FormAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (dispatch == nullptr) {
        return E_POINTER;
    }
    *dispatch = nullptr;
    // A child is a simple element of this object, but for a native window's own.
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        FormAccessible* object = ObjectOf(element);
        if (object == nullptr) {
            // S_FALSE with a null pointer tells the reader to go on asking this object, with the
            // child's id.
            return S_FALSE;
        }
        object->AddRef();
        *dispatch = static_cast<IAccessible*>(object);
        return S_OK;
    });
}

HRESULT FormAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    Empty(end);
    const std::optional<forms::ReaderStep> step = StepOf(direction);
    if (!step) {
        return E_INVALIDARG;
    }
    return AskAbout(start, [&](const forms::AccessibleWindow& model, const auto&) -> HRESULT {
        // The inner target cannot be empty: AskAbout has just resolved the same start against the
        // same model.
        const std::optional<forms::ReaderTarget> to = model.Step(*TargetOf(model, start), *step);
        if (!to) {
            return S_FALSE;
        }
        // A sibling of a control's object: readers step there from the window's.
        return Name(model, *to, end) ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT FormAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    Empty(child);
    // MSAA passes screen coordinates while the form works in client coordinates, hence the
    // conversion. A point that hits nothing leaves the result empty, with S_FALSE.
    return Ask([&](const forms::AccessibleWindow& model) {
        POINT point{x, y};
        ScreenToClient(window_, &point);
        const std::optional<forms::ReaderTarget> target =
            forms::ReaderChildAt(*form_, model, {point.x, point.y});
        // A control's object answers only for its own place.
        if (!target || (control_ && *target != TargetOf(model, Self()))) {
            return S_FALSE;
        }
        // Name cannot fail here: the window's object can name every target, and a control's object
        // gets this far only with itself as the target.
        Name(model, *target, child);
        return S_OK;
    });
}

HRESULT FormAccessible::get_accFocus(VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    Empty(child);
    // When the focus is on a control with its own object, the window's object answers with that
    // object, and the control's object answers CHILDID_SELF. A control's object that does not hold
    // the focus answers S_FALSE.
    return Ask([&](const forms::AccessibleWindow& model) {
        const std::optional<forms::ReaderTarget> focus = model.Focus();
        if (!focus || (control_ && *focus != TargetOf(model, Self()))) {
            return S_FALSE;
        }
        Name(model, *focus, child);
        return S_OK;
    });
}

HRESULT FormAccessible::get_accSelection(VARIANT* children) {
    if (children != nullptr) {
        Empty(children);
    }
    // Selection is not supported, but a reader still learns when the form behind the object is
    // gone.
    return form_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

// IAccessible: one element ------------------------------------------------------

HRESULT FormAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        return ToBstr(element.name, name);
    });
}

HRESULT FormAccessible::get_accDescription(VARIANT child, BSTR* description) {
    if (description == nullptr) {
        return E_POINTER;
    }
    *description = nullptr;
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        return ToBstr(element.description, description);
    });
}

// No element has a value. A null result pointer is accepted, since nothing but the clearing null
// would be written to it.
HRESULT FormAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    return AskAbout(child, [](const auto&, const auto&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT FormAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    Empty(role);
    // The type is set only along with the value, so a failed call leaves the variant empty.
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        role->vt = VT_I4;
        role->lVal = RoleOf(element.role);
        return S_OK;
    });
}

HRESULT FormAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    Empty(state);
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        state->vt = VT_I4;
        state->lVal = StateOf(element.states);
        return S_OK;
    });
}

// The description again: UI Automation's bridge to MSAA passes accHelp on as an
// element's help text, which Narrator reads, and no accDescription, which UI
// Automation does not have; MSAA's readers read the description.
HRESULT FormAccessible::get_accHelp(VARIANT child, BSTR* help) {
    if (help == nullptr) {
        return E_POINTER;
    }
    *help = nullptr;
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        return ToBstr(element.description, help);
    });
}

HRESULT FormAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (file != nullptr) {
        *file = nullptr;
    }
    if (topic != nullptr) {
        *topic = 0;
    }
    // No element has a help topic; the results stay cleared.
    return AskAbout(child, [](const auto&, const auto&) { return S_FALSE; });
}

HRESULT FormAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (shortcut != nullptr) {
        *shortcut = nullptr;
    }
    return AskAbout(child, [](const auto&, const auto&) { return S_FALSE; });
}

HRESULT FormAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) {
        return E_POINTER;
    }
    *action = nullptr;
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        // HasAction is asked first, so that an element without an action gets an error and not the
        // S_FALSE that ToBstr gives for empty text.
        return element.HasAction() ? ToBstr(element.action, action) : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT FormAccessible::accSelect(long, VARIANT child) {
    return AskAbout(child, [](const auto&, const auto&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    // Only the corner is converted, as the size is the same on the screen. With the client area's
    // origin at (100, 50), an element at (10, 20) is reported at (110, 70).
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        POINT corner{element.rect.left, element.rect.top};
        ClientToScreen(window_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = element.rect.width;
        *height = element.rect.height;
        return S_OK;
    });
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT child) {
    return AskAbout(child, [&](const auto&, const forms::AccessibleElement& element) {
        // The form decides whether the element's control has an action to take; its refusal
        // becomes DISP_E_MEMBERNOTFOUND. Ask has already checked form_.
        return form_->RequestDefaultAction(element.control) ? S_OK : DISP_E_MEMBERNOTFOUND;
    });
}

HRESULT FormAccessible::put_accName(VARIANT, BSTR) {
    return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

HRESULT FormAccessible::put_accValue(VARIANT, BSTR) {
    return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

// IOleWindow ------------------------------------------------------------------

HRESULT FormAccessible::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = native_;
    return form_ ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT FormAccessible::ContextSensitiveHelp(BOOL) {
    return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

}  // namespace platform::win32
