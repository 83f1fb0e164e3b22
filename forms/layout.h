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

// The lowest DPI a window is laid out at to fit on its screen: a quarter of the
// designs' own.
inline constexpr int kSmallestFittingDpi = 24;

// The largest DPI, up to the screen's, at which the whole window fits on the
// screen, so that it shrinks as a whole, every size by the same rounding and never
// stretched; but not below kSmallestFittingDpi. (A form also keeps its texts as
// whole as at the screen's DPI.)
int FittingDpi(const WindowDesign& window, Size screen, int screenDpi);

// How many words of the labels' texts a layout shows: those on lines wholly
// inside the window.
int ShownWords(const WindowDesign& window, const WindowLayout& layout,
               const TextMeasurer& measurer);

// Where a window's top left corner goes so that the window stands wholly on a
// monitor (its area on the screen, in pixels), moved from place no further than it
// must. A window larger than the monitor keeps its top and its push button on it,
// and then its left edge.
Point KeptOnScreen(const WindowDesign& window, Point place, const Rect& monitor, int dpi);

// Where the window's top left corner stands on a monitor when it is first shown
// there: its design's place from the monitor's corner, or centred, kept on it.
Point InitialPosition(const WindowDesign& window, const Rect& monitor, int dpi);

}  // namespace forms
