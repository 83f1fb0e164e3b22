/* What a screen reader asks a window first, from a process of its own: its client
   area's accessible object (WM_GETOBJECT with OBJID_CLIENT). Prints the answer, a
   number that is 0 when the window gave none.
   Usage: ask_as_a_reader.exe <window caption> */
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fputs("usage: ask_as_a_reader <window caption>\n", stderr);
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) {
        fputs("no such window\n", stderr);
        return 1;
    }
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, (LPARAM)OBJID_CLIENT, SMTO_ABORTIFHUNG,
                             10000, &answer)) {
        fputs("the window did not answer in time\n", stderr);
        return 1;
    }
    printf("%llu\n", (unsigned long long)answer);
    return 0;
}
