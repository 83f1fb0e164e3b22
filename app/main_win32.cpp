#include <windows.h>

#include "app/program.h"
#include "app/resource_ids.h"
#include "app/system_date.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    platform::win32::Win32Backend backend(instance, COUNTDOWN_ICON_GROUP_ID);
    app::Program program(backend, app::SystemDateText);
    return program.Run();
}
