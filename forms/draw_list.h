#pragma once

#include <string>
#include <variant>
#include <vector>

#include "forms/colour.h"
#include "forms/font.h"
#include "forms/geometry.h"
#include "forms/layout.h"
#include "forms/picture.h"
#include "forms/window_design.h"

// What a window looks like, as a list of simple drawing steps in pixels that a
// backend carries out in order. Every step is clipped to the client area.
namespace forms {

struct FillStep {
    Rect rect;
    Rgb colour;
    friend bool operator==(const FillStep&, const FillStep&) = default;
};

// The picture scaled to fill rect exactly, filtered (each pixel drawn from the
// picture's pixels around it, as GDI's HALFTONE and Qt's smooth transform do), never
// picked pixel by pixel.
struct PictureStep {
    Picture picture;
    Rect rect;
    friend bool operator==(const PictureStep&, const PictureStep&) = default;
};

// One line of text with its top left corner at origin and its baseline at the
// height baseline (origin's y plus the font's ascent), running left to right from
// there whatever the user's locale reads, each character as far from the last as
// the measurement counted it, so that the line is exactly as wide as measured (a
// renderer left to itself may place small hinted glyphs a pixel apart from what it
// reports); drawn without a background and clipped to clip, which already lies
// inside the client area.
struct TextStep {
    std::string text;
    Font font;
    Rgb colour;
    Point origin;
    Rect clip;
    int baseline = 0;
    friend bool operator==(const TextStep&, const TextStep&) = default;
};

using DrawStep = std::variant<FillStep, PictureStep, TextStep>;

struct DrawList {
    Rect clip;  // the client area
    std::vector<DrawStep> steps;
};

// The window's background, then its controls from the bottom of the stacking order
// up. A picture's frame is four fills around it. Push buttons are native controls
// that draw themselves above everything.
DrawList BuildDrawList(const WindowDesign& window, const WindowLayout& layout,
                       const Device& device);

}  // namespace forms
