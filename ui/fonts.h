#pragma once

#include "forms/font.h"

// The fonts the windows ask for. "Glyphenor" is a display face that most systems
// lack; the platform substitutes another at the same size.
namespace ui {

inline forms::FontRequest SansSerif(double points, int weight = forms::kRegular) {
    return {"MS Sans Serif", points, weight, forms::kWesternCharset};
}
inline forms::FontRequest ComicSans(double points) {
    return {"Comic Sans MS", points, forms::kRegular, forms::kWesternCharset};
}
inline forms::FontRequest Arial(double points) {
    return {"Arial", points, forms::kRegular, forms::kWesternCharset};
}
inline forms::FontRequest Glyphenor(double points) {
    return {"Glyphenor", points, forms::kRegular, forms::kWesternCharset};
}

// The frame around a picture shown at its own size.
inline constexpr forms::Colour kPictureFrame{0x00808080};

}  // namespace ui
