#pragma once

#include "forms/geometry.h"

// Designs measure positions and sizes in twips, 1440 to the inch, and fonts in
// points, 72 to the inch. Screens measure in pixels at some DPI: at 96 DPI a pixel
// is 15 twips.
//
// Every conversion rounds to the nearest pixel, halves away from zero. Rectangles
// convert their edges, not their sizes, so controls that touch in twips still
// touch in pixels.
namespace forms {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kPointsPerInch = 72;
inline constexpr int kDesignDpi = 96;  // pictures' own pixels are this size

int TwipsToPixels(int twips, int dpi);
Point TwipsToPixels(Point twips, int dpi);
Rect TwipsToPixels(const Rect& twips, int dpi);

// The pixel height of a font's characters (the em height, without leading).
int PointsToPixels(double points, int dpi);

}  // namespace forms
