#pragma once

#include <oleacc.h>
#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace platform::win32 {

namespace release {
inline void Library(HMODULE module) {
    FreeLibrary(module);
}
}  // namespace release

// The system libraries a screen reader's questions need: MSAA (oleacc.dll) and the
// automation strings readers free (oleaut32.dll). They load when the first reader
// asks, so a program that no reader reads never maps them, and starts without them.
class ReaderLibraries {
public:
    ReaderLibraries() = default;
    ReaderLibraries(const ReaderLibraries&) = delete;
    ReaderLibraries& operator=(const ReaderLibraries&) = delete;

    // Loads both on first use; false when the system lacks either.
    bool Load();

    // What oleacc.dll's and oleaut32.dll's functions of the same names do; only
    // after Load has succeeded.
    LRESULT ResultFromObject(REFIID iid, WPARAM flags, IUnknown* object) const;
    HRESULT CreateStdObject(HWND window, LONG object, REFIID iid, void** result) const;
    BSTR AllocString(const wchar_t* text) const;

private:
    using ModuleHandle = UniqueHandle<HMODULE, release::Library>;

    bool tried_ = false;
    ModuleHandle oleacc_;
    ModuleHandle oleaut32_;
    decltype(&::LresultFromObject) resultFromObject_ = nullptr;
    decltype(&::CreateStdAccessibleObject) createStdObject_ = nullptr;
    decltype(&::SysAllocString) allocString_ = nullptr;
};

}  // namespace platform::win32
