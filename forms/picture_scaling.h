#pragma once

#include <vector>

#include "forms/colour.h"
#include "forms/geometry.h"

namespace forms {

// A decoded, opaque picture: its pixels row by row from the top left.
struct PicturePixels {
    Size size;
    std::vector<Rgb> pixels;

    const Rgb& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                      static_cast<std::size_t>(x)];
    }
};

// The picture at another size, each direction on its own: every pixel a weighted
// mean of the source pixels around its centre, the weights falling off linearly
// over one source pixel or over the width the pixel covers in the source, whichever
// is more: linear interpolation where a picture grows, and where it shrinks no
// source pixel left out. At the picture's own size every pixel stays as it is.
// Integer arithmetic, so every machine makes the same pixels, and on the calling
// thread alone. An empty picture or size gives an empty picture.
PicturePixels ScalePicture(const PicturePixels& from, Size to);

}  // namespace forms
