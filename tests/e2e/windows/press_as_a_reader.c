/* Presses a control as a screen reader does, from a process of its own: finds the
   window's child of that name through the window's client object (MSAA, as a reader
   walks it) and asks for its default action. Prints the answer the reader got, as
   an HRESULT in hexadecimal (0x00000000: done).
   Usage: press_as_a_reader.exe <window caption> <control's name> */
#include <windows.h>
#include <oleacc.h>
#include <stdio.h>

/* mingw-w64's import library gives IID_IAccessible other bytes. */
static const IID accessible_iid = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

/* The object to ask of a child and the child's id in it: the parent and the id,
   or the child's own object (itself, CHILDID_SELF) where the parent gave one.
   NULL where the child's object is no IAccessible; else released by the caller. */
static IAccessible* asked_of(IAccessible* parent, VARIANT* child, VARIANT* id) {
    IAccessible* asked = NULL;
    VariantInit(id);
    id->vt = VT_I4;
    if (child->vt != VT_DISPATCH) {
        id->lVal = child->lVal;
        parent->lpVtbl->AddRef(parent);
        return parent;
    }
    id->lVal = CHILDID_SELF;
    if (FAILED(child->pdispVal->lpVtbl->QueryInterface(child->pdispVal, &accessible_iid,
                                                       (void**)&asked))) {
        return NULL;
    }
    return asked;
}

/* Whether the child has that name. */
static int named(IAccessible* parent, VARIANT* child, const wchar_t* name) {
    VARIANT id;
    IAccessible* asked = asked_of(parent, child, &id);
    if (!asked) {
        return 0;
    }
    BSTR text = NULL;
    int same = asked->lpVtbl->get_accName(asked, id, &text) == S_OK && text &&
               wcscmp(text, name) == 0;
    SysFreeString(text);
    asked->lpVtbl->Release(asked);
    return same;
}

static HRESULT press(IAccessible* parent, VARIANT* child) {
    VARIANT id;
    IAccessible* asked = asked_of(parent, child, &id);
    if (!asked) {
        return E_NOINTERFACE;
    }
    HRESULT answer = asked->lpVtbl->accDoDefaultAction(asked, id);
    asked->lpVtbl->Release(asked);
    return answer;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fputs("usage: press_as_a_reader <window caption> <control's name>\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) {
        fputs("no such window\n", stderr);
        return 1;
    }
    CoInitialize(NULL);
    IAccessible* client = NULL;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, &accessible_iid,
                                          (void**)&client))) {
        fputs("the window gave readers no object\n", stderr);
        return 1;
    }
    VARIANT children[64];
    LONG count = 0;
    if (FAILED(AccessibleChildren(client, 0, 64, children, &count))) {
        fputs("the window listed no children\n", stderr);
        return 1;
    }
    int found = -1;
    for (LONG i = 0; i < count; ++i) {
        if (found < 0 && named(client, &children[i], argv[2])) {
            found = (int)i;
        }
    }
    if (found < 0) {
        fputs("no control of that name\n", stderr);
        return 1;
    }
    HRESULT answer = press(client, &children[found]);
    printf("0x%08lx\n", (unsigned long)answer);
    fflush(stdout);
    for (LONG i = 0; i < count; ++i) {
        VariantClear(&children[i]);
    }
    client->lpVtbl->Release(client);
    CoUninitialize();
    return 0;
}
