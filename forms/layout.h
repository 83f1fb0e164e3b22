#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "forms/device.h"
#include "forms/font.h"
#include "forms/geometry.h"
#include "forms/window_design.h"

// Turns designs in twips into pixel rectangles and lines of text at a DPI.
namespace forms {

// One line of a label's text; origin is the top left corner of the line.
struct TextLine {
    std::string text;
    Point origin;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// A control in pixels, relative to the client area.
struct ControlLayout {
    Rect rect;
    Font font;                    // labels and buttons
    std::vector<TextLine> lines;  // labels
    Rect pictureRect;             // pictures: where the picture itself goes
    int frameWidth = 0;           // natural-size pictures
    friend bool operator==(const ControlLayout&, const ControlLayout&) = default;
};

struct WindowLayout {
    int dpi = 0;
    Size clientSize;
    std::vector<ControlLayout> controls;  // in the design's order
    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// Breaks text at spaces into lines no wider than width. A word wider than width
// stands on a line of its own.
std::vector<std::string> WrapText(std::string_view text, const Font& font, int width,
                                  const TextMeasurer& measurer);

// A label's rectangle and lines. bounds is the design rectangle in pixels; a label
// that fits its text keeps its left and top and takes the text's size.
ControlLayout LayOutLabel(const Rect& bounds, const Font& font, std::string_view text,
                          Alignment alignment, LabelSizing sizing, const TextMeasurer& measurer);

// One control; text is a label's current text.
ControlLayout LayOutControl(const WindowDesign& window, const ControlDesign& control,
                            std::string_view text, const Device& device);

// The font a label uses: its own or the window's default.
const FontRequest& LabelFont(const WindowDesign& window, const LabelDesign& label);

// The window's client size in pixels at a DPI.
Size ClientSize(const WindowDesign& window, int dpi);

// Where the window's top left corner stands on the screen when it is first shown:
// its design's place, or centred, but never above or left of the screen's edge.
Point InitialPosition(const WindowDesign& window, Size screen, int dpi);

}  // namespace forms
