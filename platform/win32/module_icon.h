#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace platform::win32 {

// The image of the executable's icon group that suits the system's size for the
// given metrics (SM_CXICON and SM_CYICON, or SM_CXSMICON and SM_CYSMICON).
inline IconHandle LoadModuleIcon(HINSTANCE module, int group, int widthMetric, int heightMetric) {
    return IconHandle(static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(group), IMAGE_ICON, GetSystemMetrics(widthMetric),
                   GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR)));
}

}  // namespace platform::win32
