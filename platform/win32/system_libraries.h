#pragma once

#include <windows.h>

namespace platform::win32 {

// The program is unzipped anywhere, most often into a Downloads folder where other
// files land unasked. Windows looks for a library named without a path in the
// program's own folder first, so a file of that name placed beside the program
// would run inside it. These keep every library the program loads to System32.

// Makes System32 the only place a library is looked for by name, for the program's
// own loads and for those the system makes on its behalf. Call it first, before
// anything can load a library. Where Windows lacks that setting (Windows 7 without
// its 2011 loader update) it still takes the current folder out of the search.
void RestrictLibrarySearchToSystem32();

// Loads a system library, such as L"oleacc.dll", from System32 by its full path;
// null when the system lacks it.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// GetProcAddress's answer as the function it is; void (*)() is the one function
// pointer type a cast may pass through without a warning. Null when absent.
template <class Function>
Function FindFunction(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A function that only later versions of user32.dll export. The program imports
// user32, so asking for it loads nothing. Null when absent.
template <class Function>
Function FindUser32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? FindFunction<Function>(user32, name) : nullptr;
}

}  // namespace platform::win32
