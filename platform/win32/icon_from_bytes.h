#pragma once

#include <cstdint>
#include <span>

#include "platform/win32/handles.h"

namespace platform::win32 {

// The image of an ICO file's bytes that best suits an icon of width x height
// pixels, made into an icon of that size. No icon when the bytes are no ICO file.
IconHandle IconFromIcoBytes(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace platform::win32
