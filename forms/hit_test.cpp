/*
 * Walks the controls in design order, skipping lines, and returns the first whose rectangle holds
 * the point, so an earlier control wins an overlap.
 */
#include "forms/hit_test.h"

#include <variant>

namespace forms {

Taker HitTest(const WindowDesign& window, const WindowLayout& layout, Point point) {
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        if (std::holds_alternative<LineDesign>(window.controls[i].kind)) {
            continue;
        }
        if (layout.controls[i].rect.Contains(point)) {
            return {i};
        }
    }
    return kWindowTaker;
}

}  // namespace forms
