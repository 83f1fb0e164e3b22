#include <windows.h>

#include "app/program.h"
#include "app/system_date.h"
#include "app/version.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    platform::win32::Win32Backend backend(instance, COUNTDOWN_PRODUCT_NAME);
    app::Program program(backend, app::SystemDateText);
    return program.Run();
}
