#include "forms/units.h"

#include <cmath>
#include <cstdint>

namespace forms {
namespace {

// value * numerator / denominator, rounded to nearest with halves away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    // Widened to 64 bits because the product of two ints can overflow int.
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Integer division truncates toward zero, so a negative product is negated first: -8 twips at
    // 96 DPI gives -((768 + 720) / 1440) = -1.
    const std::int64_t rounded =
        product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(rounded);
}

}  // namespace

int TwipsToPixels(int twips, int dpi) {
    return ScaleRounded(twips, dpi, kTwipsPerInch);
}

Point TwipsToPixels(Point twips, int dpi) {
    return {TwipsToPixels(twips.x, dpi), TwipsToPixels(twips.y, dpi)};
}

Rect TwipsToPixels(const Rect& twips, int dpi) {
    const int left = TwipsToPixels(twips.left, dpi);
    const int top = TwipsToPixels(twips.top, dpi);
    return {left, top, TwipsToPixels(twips.Right(), dpi) - left,
            TwipsToPixels(twips.Bottom(), dpi) - top};
}

// 8.25 points at 144 DPI is 16.5, and ceil(16.0) gives 16.
int PointsToPixels(double points, int dpi) {
    // Halves round down: see the header.
    return static_cast<int>(std::ceil(points * dpi / kPointsPerInch - 0.5));
}

int DpiForPixelRatio(double ratio) {
    return static_cast<int>(std::floor(kDesignDpi * ratio + 0.5));
}

}  // namespace forms
