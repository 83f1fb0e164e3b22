/*
 * Finds three functions of oleacc.dll and oleaut32.dll at run time and forwards calls to them.
 * Load fills the pointers, which the forwarding methods call unchecked, so it must have returned
 * true before any of them runs.
 */
#include "platform/win32/reader_libraries.h"

#include "platform/win32/system_libraries.h"

namespace platform::win32 {

bool ReaderLibraries::Load() {
    if (!tried_) {
        // Set before the attempt, so a failure is final too: later calls load nothing and answer
        // from the pointers as they stand.
        tried_ = true;
        oleacc_.Reset(LoadSystemLibrary(L"oleacc.dll"));
        oleaut32_.Reset(LoadSystemLibrary(L"oleaut32.dll"));
        if (oleacc_ && oleaut32_) {
            resultFromObject_ =
                FindFunction<decltype(resultFromObject_)>(oleacc_.Get(), "LresultFromObject");
            createStdObject_ = FindFunction<decltype(createStdObject_)>(
                oleacc_.Get(), "CreateStdAccessibleObject");
            allocString_ = FindFunction<decltype(allocString_)>(oleaut32_.Get(), "SysAllocString");
        }
    }
    // One missing export makes this false, even with both libraries loaded.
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
