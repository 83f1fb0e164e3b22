#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "forms/font.h"
#include "platform/win32/handles.h"

namespace platform::win32 {

// One GDI font for each distinct font the engine asks for, made on first use and
// kept until the end, so that painting and measuring never create fonts.
class FontCache {
public:
    HFONT Get(const forms::Font& font) const;

private:
    // A program uses a handful of fonts: a list beats a map here.
    mutable std::vector<std::pair<forms::Font, FontHandle>> fonts_;
};

}  // namespace platform::win32
