#include "platform/win32/font_cache.h"

#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

FontHandle CreateGdiFont(const forms::Font& font) {
    // A negative height asks for the character (em) height, which is what the
    // engine's pixel height is; a positive one would include the internal leading.
    return FontHandle(CreateFontW(-font.pixelHeight, 0, 0, 0, font.weight, FALSE, FALSE, FALSE,
                                  static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  Utf16(font.family).c_str()));
}

}  // namespace

HFONT FontCache::Get(const forms::Font& font) const {
    for (const auto& [known, handle] : fonts_) {
        if (known == font) {
            return handle.Get();
        }
    }
    return fonts_.emplace_back(font, CreateGdiFont(font)).second.Get();
}

}  // namespace platform::win32
