#pragma once

#include "forms/geometry.h"

// Designs measure positions and sizes in twips, 1440 to the inch, and fonts in
// points, 72 to the inch. Screens measure in pixels at some DPI: at 96 DPI a pixel
// is 15 twips.
//
// Positions and sizes round to the nearest pixel, halves away from zero. Rectangles
// convert their edges, not their sizes, so controls that touch in twips still
// touch in pixels.
namespace forms {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kPointsPerInch = 72;
inline constexpr int kDesignDpi = 96;  // pictures' own pixels are this size

int TwipsToPixels(int twips, int dpi);
Point TwipsToPixels(Point twips, int dpi);
Rect TwipsToPixels(const Rect& twips, int dpi);

// The pixel height of a font's characters (the em height, without leading): the
// nearest whole pixel, but a half rounds down. The designs' fractional sizes are
// whole pixels at 96 DPI (8.25 pt is 11 px, 27.75 pt 37 px) and fall on half
// pixels at 144 DPI; rounded up there, a font would grow faster than the controls
// laid out for it, which scale exactly, and a label's text that fits at 96 DPI
// would wrap into a line more.
int PointsToPixels(double points, int dpi);

// The DPI the engine lays out at on a screen that a toolkit scales by a device
// pixel ratio (each of its device-independent pixels is `ratio` of the screen's):
// 96 times the ratio, to the nearest whole DPI, halves up. 150 % is 144, 125 % 120,
// a third more 128.
int DpiForPixelRatio(double ratio);

}  // namespace forms
