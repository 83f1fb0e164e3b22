/* Loads a library by its bare name, as the program once did for its screen reader
   libraries: Windows looks in the program's own folder first, so a library planted
   there runs. The check that planting works at all.
   Usage: load_by_name.exe <library file name> */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    return LoadLibraryW(argv[1]) ? 0 : 1;
}
