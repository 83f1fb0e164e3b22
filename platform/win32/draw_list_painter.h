#pragma once

#include <windows.h>

#include "forms/draw_list.h"
#include "platform/win32/font_cache.h"
#include "platform/win32/picture_cache.h"

namespace platform::win32 {

// Carries out a draw list on a DC, step by step, clipped to the list's client area.
// Brushes and DCs it makes are gone when it returns; fonts and pictures come from
// the caches.
void PaintDrawList(HDC target, const forms::DrawList& list, const FontCache& fonts,
                   const PictureCache& pictures);

}  // namespace platform::win32
