#pragma once

#include <QImage>
#include <cstdint>
#include <map>

#include "forms/picture.h"

namespace platform::qt {

// Decodes each stored picture once, on first use.
class PictureCache {
public:
    const QImage& Get(const forms::Picture& picture);

private:
    std::map<const std::uint8_t*, QImage> images_;
};

}  // namespace platform::qt
