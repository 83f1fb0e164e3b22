#include "platform/win32/system_libraries.h"

#include <string>

namespace platform::win32 {
namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Since Windows 8, and on Windows 7 with its 2011 loader update: kernel32.dll
// exports SetDefaultDllDirectories wherever LoadLibraryEx takes the
// LOAD_LIBRARY_SEARCH_* flags. kernel32.dll is mapped before any code runs, so
// asking for it loads nothing.
SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    return FindFunction<SetDefaultDllDirectoriesFunction>(GetModuleHandleW(L"kernel32.dll"),
                                                          "SetDefaultDllDirectories");
}

std::wstring SystemFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

}  // namespace

void RestrictLibrarySearchToSystem32() {
    const SetDefaultDllDirectoriesFunction setDefault = FindSetDefaultDllDirectories();
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return;
    }
    SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    const std::wstring folder = SystemFolder();
    if (folder.empty()) {
        return nullptr;
    }
    const std::wstring path = folder + L'\\' + fileName;
    // The libraries it needs in turn come from System32 too: by the search flag
    // where Windows has it, else from the loaded library's own folder first.
    const DWORD dependencies = FindSetDefaultDllDirectories() ? LOAD_LIBRARY_SEARCH_SYSTEM32
                                                              : LOAD_WITH_ALTERED_SEARCH_PATH;
    return LoadLibraryExW(path.c_str(), nullptr, dependencies);
}

}  // namespace platform::win32
