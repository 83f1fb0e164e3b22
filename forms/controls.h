#pragma once

#include <optional>
#include <string>
#include <variant>

#include "forms/colour.h"
#include "forms/font.h"
#include "forms/geometry.h"
#include "forms/picture.h"

namespace forms {

enum class Alignment { Left, Centre };

enum class LabelSizing {
    FitText,  // width and height become those of the text as one line
    Fixed,    // the text wraps at spaces to the width; what falls below is cut off
};

struct LabelDesign {
    std::string text;
    Colour textColour = kBlack;
    std::optional<Colour> background;  // opaque when set, transparent otherwise
    std::optional<FontRequest> font;   // the window's default font when unset
    Alignment alignment = Alignment::Left;
    LabelSizing sizing = LabelSizing::Fixed;
};

enum class PictureFit {
    Natural,    // the picture's own size inside a flat one-pixel frame
    Stretched,  // scaled to fill the control, width and height each on its own
};

struct PictureDesign {
    Picture picture;
    PictureFit fit = PictureFit::Stretched;
    Colour frameColour = kBlack;  // for a natural-size picture
    // What a screen reader calls the picture: what it shows, or what a click on
    // it does. Without one, and without a click handler, the picture is pure
    // decoration and hidden from readers.
    std::string readerName;
};

// A level line one pixel thick from the control's left edge to its right edge, at
// its top. It raises no events and never takes clicks.
struct LineDesign {
    Colour colour = kBlack;
};

struct ButtonDesign {
    std::string caption;
    FontRequest font;
    bool isDefault = false;  // Enter clicks it while its window is active
};

using ControlKind = std::variant<LabelDesign, PictureDesign, LineDesign, ButtonDesign>;

struct ControlDesign {
    std::string name;          // the event source name, shared by a control group
    std::optional<int> index;  // a group member's index
    Rect bounds;               // twips, relative to the client area
    ControlKind kind;
    // What a screen reader says after the control's name, such as what a click on
    // it does; none when empty.
    std::string readerDescription;
};

}  // namespace forms
