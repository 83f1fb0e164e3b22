#pragma once

#include <string>

namespace forms {

inline constexpr int kRegular = 400;
inline constexpr int kBold = 700;
inline constexpr int kWesternCharset = 0;

// A font as a design asks for it. The platform substitutes a family it lacks.
struct FontRequest {
    std::string family;
    double points = 0;
    int weight = kRegular;
    int charset = kWesternCharset;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// A font at a DPI, as backends create and measure it. Never italic, underlined or
// struck out.
struct Font {
    std::string family;
    int pixelHeight = 0;  // em height: the character height without internal leading
    int weight = kRegular;
    int charset = kWesternCharset;
    friend bool operator==(const Font&, const Font&) = default;
};

Font ResolveFont(const FontRequest& request, int dpi);

}  // namespace forms
