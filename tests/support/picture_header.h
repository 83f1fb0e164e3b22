#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "forms/geometry.h"

// Reads what a picture file's header says, without decoding the picture.
namespace testsupport {

struct PictureHeader {
    std::string format;  // "GIF87a", "GIF89a", "JPEG", "ICO"
    forms::Size size;
};

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

}  // namespace testsupport
