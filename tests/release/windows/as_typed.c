/* Runs a command line exactly as a user types it at a Windows prompt. Wine hands a
   program each Unix argument quoted whole ("INSTALLDIR=C:\A B\"), and a program that
   reads its own command line, as msiexec does, then sees the quotes where no user
   puts them; this takes the line as its one argument and starts it unchanged.
   Usage: as_typed.exe "<program> <its arguments>"; exits with the program's status. */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION started;
    /* argv[1] is the program's own writable copy, as CreateProcessW needs. */
    if (!CreateProcessW(NULL, argv[1], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &started)) {
        return 3;
    }
    DWORD status = 3;
    WaitForSingleObject(started.hProcess, INFINITE);
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return (int)status;
}
