#include "platform/win32/reader_libraries.h"

namespace platform::win32 {
namespace {

// GetProcAddress's answer as the function it is; void (*)() is the one function
// pointer type a cast may pass through without a warning.
template <class Function>
Function Find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

bool ReaderLibraries::Load() {
    if (!tried_) {
        tried_ = true;
        oleacc_.Reset(LoadLibraryW(L"oleacc.dll"));
        oleaut32_.Reset(LoadLibraryW(L"oleaut32.dll"));
        if (oleacc_ && oleaut32_) {
            resultFromObject_ =
                Find<decltype(resultFromObject_)>(oleacc_.Get(), "LresultFromObject");
            createStdObject_ =
                Find<decltype(createStdObject_)>(oleacc_.Get(), "CreateStdAccessibleObject");
            allocString_ = Find<decltype(allocString_)>(oleaut32_.Get(), "SysAllocString");
        }
    }
    return resultFromObject_ && createStdObject_ && allocString_;
}

LRESULT ReaderLibraries::ResultFromObject(REFIID iid, WPARAM flags, IUnknown* object) const {
    return resultFromObject_(iid, flags, object);
}

HRESULT ReaderLibraries::CreateStdObject(HWND window, LONG object, REFIID iid,
                                         void** result) const {
    return createStdObject_(window, object, iid, result);
}

BSTR ReaderLibraries::AllocString(const wchar_t* text) const {
    return allocString_(text);
}

}  // namespace platform::win32
