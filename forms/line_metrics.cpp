/*
 * Scales a font's Windows ascent and descent to whole pixels, giving no metrics for unusable
 * numbers.
 */
#include "forms/line_metrics.h"

#include <cmath>

namespace forms {

std::optional<LineMetrics> LineAsWindowsSetsIt(const WindowsFontNumbers& font, double pixelSize) {
    if (font.unitsPerEm <= 0 || font.winAscent < 0 || font.winDescent < 0) {
        return std::nullopt;
    }
    const double scale = pixelSize / font.unitsPerEm;
    // With 100 units per em at 10 px, 86 and 26 give 9 + 3 = 12, not 11.
    const long ascent = std::lround(font.winAscent * scale);
    const long descent = std::lround(font.winDescent * scale);
    if (ascent + descent <= 0) {
        return std::nullopt;
    }
    return LineMetrics{static_cast<int>(ascent), static_cast<int>(ascent + descent)};
}

}  // namespace forms
