#pragma once

#include <QPainter>

#include "forms/draw_list.h"
#include "platform/qt/picture_cache.h"

namespace platform::qt {

// Carries out a window's draw list with a painter, in order.
void PaintDrawList(QPainter& painter, const forms::DrawList& list, PictureCache& pictures);

}  // namespace platform::qt
