/* Tells a window of the program that its monitor changed from one DPI to another,
   exactly as Windows does: WM_DPICHANGED, sent on the window's own thread, with
   lParam pointing at a rectangle in the program's memory. A message whose
   parameter points into memory cannot cross processes, so dpi_change_hook.dll,
   beside this program, hooks the window's thread; Windows (and Wine) load it into
   the program to run the hook. Exits 0 once the window has handled the change,
   which only the hook inside the program's process can report.
   Usage: send_dpi_change.exe <window caption> <old DPI> <new DPI> */
#define WIN32_LEAN_AND_MEAN /* it compiles for every run of the test */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

#include "dpi_change.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        fputs("usage: send_dpi_change <window caption> <old DPI> <new DPI>\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) {
        fputs("no such window\n", stderr);
        return 1;
    }
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);

    wchar_t library[MAX_PATH];
    const DWORD length = GetModuleFileNameW(NULL, library, MAX_PATH);
    wchar_t* name = wcsrchr(library, L'\\');
    if (length == 0 || length >= MAX_PATH || !name ||
        (size_t)(name + 1 - library) + wcslen(L"dpi_change_hook.dll") >= MAX_PATH) {
        fputs("cannot name the hook's library\n", stderr);
        return 1;
    }
    wcscpy(name + 1, L"dpi_change_hook.dll");
    HMODULE hooks = LoadLibraryW(library);
    HOOKPROC hook = hooks ? (HOOKPROC)(void (*)(void))GetProcAddress(hooks, "DpiChangeHook") : NULL;
    if (!hook) {
        fputs("cannot load the hook's library\n", stderr);
        return 1;
    }

    wchar_t event[64];
    swprintf(event, sizeof event / sizeof event[0], DPI_CHANGE_DONE_EVENT, process);
    HANDLE done = CreateEventW(NULL, TRUE, FALSE, event);
    HHOOK installed = SetWindowsHookExW(WH_GETMESSAGE, hook, hooks, thread);
    if (!done || !installed) {
        fprintf(stderr, "cannot hook thread %lu: error %lu\n", thread, GetLastError());
        return 1;
    }
    const int from = _wtoi(argv[2]);
    const int to = _wtoi(argv[3]);
    PostMessageW(window, RegisterWindowMessageW(DPI_CHANGE_MESSAGE), MAKEWPARAM(to, from), 0);
    const DWORD waited = WaitForSingleObject(done, 10000);
    UnhookWindowsHookEx(installed);
    CloseHandle(done);
    if (waited != WAIT_OBJECT_0) {
        fprintf(stderr, "no hook ran in process %lu\n", process);
        return 1;
    }
    printf("handled in process %lu, thread %lu\n", process, thread);
    return 0;
}
