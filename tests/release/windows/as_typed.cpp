// Runs a command line exactly as a user types it at a Windows prompt. Wine hands a
// program each Unix argument quoted whole ("INSTALLDIR=C:\A B\"), and a program that
// reads its own command line, as msiexec does, then sees the quotes where no user
// puts them; this takes the line as its one argument and starts it unchanged.
// Usage: as_typed.exe "<program> <its arguments>"; exits with the program's status.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace {

struct CloseHandleDeleter {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, CloseHandleDeleter>;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // argv[1] is the program's own writable copy, as CreateProcessW needs.
    if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        return 3;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    DWORD status = 3;
    WaitForSingleObject(process.get(), INFINITE);
    GetExitCodeProcess(process.get(), &status);
    return static_cast<int>(status);
}
