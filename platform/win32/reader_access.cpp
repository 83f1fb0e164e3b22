#include "platform/win32/reader_access.h"

#include <algorithm>

#include "forms/hit_test.h"
#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

constexpr LONG kNoChild = -1;

LONG ChildId(const VARIANT& child) {
    return child.vt == VT_I4 ? child.lVal : kNoChild;
}

// VariantInit's work, without a call into oleaut32.dll.
void Empty(VARIANT* out) {
    *out = VARIANT{};
    out->vt = VT_EMPTY;
}

void SetChildId(VARIANT* out, LONG id) {
    Empty(out);
    out->vt = VT_I4;
    out->lVal = id;
}

LONG RoleOf(forms::AccessibleRole role) {
    switch (role) {
        case forms::AccessibleRole::Window:
            return ROLE_SYSTEM_CLIENT;
        case forms::AccessibleRole::StaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case forms::AccessibleRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
        case forms::AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
    }
    return ROLE_SYSTEM_CLIENT;
}

}  // namespace

HRESULT FormAccessible::ToBstr(const std::string& text, BSTR* out) const {
    *out = nullptr;
    if (text.empty()) {
        return S_FALSE;
    }
    *out = libraries_->AllocString(Utf16(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

FormAccessible* FormAccessible::Create(forms::Form& form, HWND window, HWND button,
                                       const ReaderLibraries& libraries) {
    // COM's own lifetime: the last Release deletes the object, wherever it is held.
    return new FormAccessible(form, window, button, libraries);
}

void FormAccessible::Disconnect() {
    form_ = nullptr;
    libraries_ = nullptr;
    window_ = nullptr;
    button_ = nullptr;
}

std::optional<LONG> FormAccessible::ChildIdOf(std::size_t control) const {
    if (!form_) {
        return std::nullopt;
    }
    const forms::AccessibleWindow model = forms::DescribeForReaders(*form_);
    for (std::size_t i = 0; i < model.children.size(); ++i) {
        if (model.children[i].control == control) {
            return static_cast<LONG>(i + 1);
        }
    }
    return std::nullopt;
}

std::optional<LONG> FormAccessible::PushButtonChildId() const {
    if (!form_) {
        return std::nullopt;
    }
    const forms::AccessibleWindow model = forms::DescribeForReaders(*form_);
    for (std::size_t i = 0; i < model.children.size(); ++i) {
        if (model.children[i].role == forms::AccessibleRole::PushButton) {
            return static_cast<LONG>(i + 1);
        }
    }
    return std::nullopt;
}

HRESULT FormAccessible::Find(const VARIANT& child, forms::AccessibleWindow& model,
                             const forms::AccessibleElement*& element) const {
    element = nullptr;
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    model = forms::DescribeForReaders(*form_);
    const LONG id = ChildId(child);
    if (id == CHILDID_SELF) {
        element = &model.window;
    } else if (id >= 1 && static_cast<std::size_t>(id) <= model.children.size()) {
        element = &model.children[static_cast<std::size_t>(id) - 1];
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT FormAccessible::Absent(const VARIANT& child, HRESULT answer) const {
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    const HRESULT found = Find(child, model, element);
    return FAILED(found) ? found : answer;
}

HRESULT FormAccessible::Text(const VARIANT& child, std::string forms::AccessibleElement::*field,
                             BSTR* text) const {
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    return ToBstr(element->*field, text);
}

// IUnknown ------------------------------------------------------------------

HRESULT FormAccessible::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kIidIAccessible)) {
        *object = static_cast<IAccessible*>(this);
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
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    // The system's object for the window around the client area.
    return libraries_->CreateStdObject(window_, OBJID_WINDOW, IID_IDispatch,
                                       reinterpret_cast<void**>(parent));
}

HRESULT FormAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    *count = static_cast<long>(forms::DescribeForReaders(*form_).children.size());
    return S_OK;
}

HRESULT FormAccessible::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (dispatch == nullptr) {
        return E_POINTER;
    }
    *dispatch = nullptr;
    return Absent(child, S_FALSE);  // every child is a simple element of this object
}

HRESULT FormAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    Empty(end);
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(start, model, element); FAILED(found)) {
        return found;
    }
    const LONG from = ChildId(start);
    const LONG count = static_cast<LONG>(model.children.size());
    LONG to = kNoChild;
    switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = from == CHILDID_SELF && count > 0 ? 1 : kNoChild;
            break;
        case NAVDIR_LASTCHILD:
            to = from == CHILDID_SELF && count > 0 ? count : kNoChild;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
        case NAVDIR_RIGHT:
            to = from != CHILDID_SELF && from < count ? from + 1 : kNoChild;
            break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
        case NAVDIR_LEFT:
            to = from > 1 ? from - 1 : kNoChild;
            break;
        default:
            return E_INVALIDARG;
    }
    if (to == kNoChild) {
        return S_FALSE;
    }
    SetChildId(end, to);
    return S_OK;
}

HRESULT FormAccessible::accHitTest(long x, long y, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    Empty(child);
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    POINT point{x, y};
    ScreenToClient(window_, &point);
    const forms::Size client = form_->Layout().clientSize;
    if (point.x < 0 || point.y < 0 || point.x >= client.width || point.y >= client.height) {
        return S_FALSE;
    }
    // The control a click there would reach; a reader's decoration reads as the
    // window itself.
    const forms::Taker taker = forms::HitTest(form_->Design(), form_->Layout(), {point.x, point.y});
    const std::optional<LONG> id = taker.control ? ChildIdOf(*taker.control) : std::nullopt;
    SetChildId(child, id.value_or(CHILDID_SELF));
    return S_OK;
}

// IAccessible: one element ------------------------------------------------------

HRESULT FormAccessible::get_accName(VARIANT child, BSTR* name) {
    return Text(child, &forms::AccessibleElement::name, name);
}

HRESULT FormAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return Text(child, &forms::AccessibleElement::description, description);
}

HRESULT FormAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    return Absent(child, DISP_E_MEMBERNOTFOUND);
}

HRESULT FormAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    Empty(role);
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    role->vt = VT_I4;
    role->lVal = RoleOf(element->role);
    return S_OK;
}

HRESULT FormAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    Empty(state);
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    LONG flags = IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE;
    const HWND focus = GetFocus();
    if (element->role == forms::AccessibleRole::StaticText) {
        flags |= STATE_SYSTEM_READONLY;
    }
    if (element->focusable) {
        flags |= STATE_SYSTEM_FOCUSABLE;
        if (focus != nullptr && focus == button_) {
            flags |= STATE_SYSTEM_FOCUSED;
        }
    }
    if (element == &model.window && focus == window_) {
        flags |= STATE_SYSTEM_FOCUSED;
    }
    state->vt = VT_I4;
    state->lVal = flags;
    return S_OK;
}

HRESULT FormAccessible::get_accHelp(VARIANT child, BSTR* help) {
    if (help != nullptr) {
        *help = nullptr;
    }
    return Absent(child, S_FALSE);
}

HRESULT FormAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (file != nullptr) {
        *file = nullptr;
    }
    if (topic != nullptr) {
        *topic = 0;
    }
    return Absent(child, S_FALSE);
}

HRESULT FormAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (shortcut != nullptr) {
        *shortcut = nullptr;
    }
    return Absent(child, S_FALSE);
}

HRESULT FormAccessible::get_accFocus(VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    Empty(child);
    if (!form_) {
        return RPC_E_DISCONNECTED;
    }
    const HWND focus = GetFocus();
    if (focus != nullptr && focus == button_) {
        if (const std::optional<LONG> id = PushButtonChildId()) {
            SetChildId(child, *id);
            return S_OK;
        }
    }
    if (focus == window_) {
        SetChildId(child, CHILDID_SELF);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT FormAccessible::get_accSelection(VARIANT* children) {
    if (children != nullptr) {
        Empty(children);
    }
    return form_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

HRESULT FormAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (action == nullptr) {
        return E_POINTER;
    }
    *action = nullptr;
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    if (!element->hasDefaultAction) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return ToBstr(element->role == forms::AccessibleRole::PushButton ? "Press" : "Click", action);
}

HRESULT FormAccessible::accSelect(long, VARIANT child) {
    return Absent(child, DISP_E_MEMBERNOTFOUND);
}

HRESULT FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    POINT corner{element->rect.left, element->rect.top};
    ClientToScreen(window_, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = element->rect.width;
    *height = element->rect.height;
    return S_OK;
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT child) {
    forms::AccessibleWindow model;
    const forms::AccessibleElement* element = nullptr;
    if (const HRESULT found = Find(child, model, element); FAILED(found)) {
        return found;
    }
    if (!element->hasDefaultAction) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // The reader's call returns at once; the click runs from the window's queue.
    const WPARAM target = element->control ? *element->control + 1 : 0;
    return PostMessageW(window_, kDefaultActionMessage, target, 0) ? S_OK : E_FAIL;
}

HRESULT FormAccessible::put_accName(VARIANT, BSTR) {
    return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

HRESULT FormAccessible::put_accValue(VARIANT, BSTR) {
    return form_ ? E_NOTIMPL : RPC_E_DISCONNECTED;
}

}  // namespace platform::win32
