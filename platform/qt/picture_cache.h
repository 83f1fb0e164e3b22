#pragma once

#include <QImage>
#include <cstdint>
#include <map>

#include "forms/geometry.h"
#include "forms/picture.h"

namespace platform::qt {

// Decodes each stored picture once, on first use, and keeps it at the size it was
// last drawn at, made by the engine's scaling: Qt's own would hand the work to its
// thread pool and wait for it, forever where no thread can be started.
class PictureCache {
public:
    // The picture as its file holds it.
    const QImage& Get(const forms::Picture& picture);
    // The picture at `size`, to be drawn pixel for pixel.
    const QImage& Scaled(const forms::Picture& picture, forms::Size size);

private:
    std::map<const std::uint8_t*, QImage> images_;
    std::map<const std::uint8_t*, QImage> scaled_;
};

}  // namespace platform::qt
