#include <windows.h>

#include "app/date_text.h"
#include "app/program.h"
#include "app/version.h"
#include "platform/win32/local_date.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything else: no library is ever looked for beside the program.
    platform::win32::RestrictLibrarySearchToSystem32();
    platform::win32::Win32Backend backend(instance, COUNTDOWN_PRODUCT_NAME);
    app::Program program(backend, [] { return app::TodayText(platform::win32::ReadLocalDate()); });
    return program.Run();
}
