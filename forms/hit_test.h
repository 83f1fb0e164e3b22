#pragma once

#include <cstddef>
#include <optional>

#include "forms/geometry.h"
#include "forms/layout.h"
#include "forms/window_design.h"

namespace forms {

// What a mouse click lands on: a control, by its place in the design, or the
// window itself where no control takes it.
struct Taker {
    std::optional<std::size_t> control;
    friend bool operator==(const Taker&, const Taker&) = default;
};

inline constexpr Taker kWindowTaker{};

// The topmost control under point (client pixels) that takes clicks: labels and
// pictures over their whole rectangle, transparent labels too, and push buttons.
// Lines never take clicks; what lies beneath them does.
Taker HitTest(const WindowDesign& window, const WindowLayout& layout, Point point);

}  // namespace forms
