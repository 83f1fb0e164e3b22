#pragma once

#include <cstdint>
#include <vector>

#include "forms/colour.h"
#include "forms/geometry.h"

namespace forms {

// A decoded, opaque picture: its pixels row by row from the top left, each the
// word 0x00RRGGBB, as Qt's 32-bit images and Windows' 32-bit bitmaps hold a pixel
// (a source pixel's top byte is not read; a scaled one's is 0).
struct PicturePixels {
    Size size;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                      static_cast<std::size_t>(x)];
    }
};

inline std::uint32_t PixelOf(Rgb c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}
inline Rgb RgbOf(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

// The picture at another size, each direction on its own: every pixel a weighted
// mean of the source pixels around its centre, the weights falling off linearly
// over one source pixel or over the width the pixel covers in the source, whichever
// is more: linear interpolation where a picture grows, and where it shrinks no
// source pixel left out. At the picture's own size every pixel stays as it is.
// Integer arithmetic, so every machine makes the same pixels, and on the calling
// thread alone. An empty picture or size gives an empty picture.
PicturePixels ScalePicture(const PicturePixels& from, Size to);

}  // namespace forms
