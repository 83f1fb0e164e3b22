#pragma once

#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <unordered_map>

#include "forms/geometry.h"
#include "forms/picture.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/handles.h"

namespace platform::win32 {

// A picture decoded into a bitmap GDI can stretch; no bitmap when it did not decode.
struct DecodedPicture {
    BitmapHandle bitmap;
    forms::Size size;
};

// Decodes each distinct picture once, with WIC, and keeps the result until the end.
// It needs COM on this thread for as long as it lives.
class PictureCache {
public:
    PictureCache();

    const DecodedPicture& Get(const forms::Picture& picture) const;

private:
    ComPtr<IWICImagingFactory> factory_;
    // The pictures live in the program for its whole run, so where their bytes
    // start tells them apart.
    mutable std::unordered_map<const std::uint8_t*, DecodedPicture> pictures_;
};

}  // namespace platform::win32
