#pragma once

#include <cstdint>

namespace forms {

// A colour as designs give it. With the top byte 0 the low three bytes are red,
// green and blue, red in the lowest byte (0x0000FFFF is yellow). With the top bit
// set the low byte is the index of a system colour, which only the platform knows.
struct Colour {
    std::uint32_t value = 0;

    bool IsSystem() const { return (value & 0x80000000u) != 0; }
    int SystemIndex() const { return static_cast<int>(value & 0xFFu); }
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0x00000000};
inline constexpr Colour kWhite{0x00FFFFFF};
inline constexpr Colour kRed{0x000000FF};
inline constexpr Colour kYellow{0x0000FFFF};
inline constexpr Colour kLightGrey{0x00E0E0E0};
inline constexpr Colour kWindowBackground{0x80000005};  // the system's window colour
inline constexpr int kSystemWindowIndex = 5;

// A colour ready to draw.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The red, green and blue of a colour that is not a system colour.
inline Rgb ToRgb(Colour colour) {
    return {static_cast<std::uint8_t>(colour.value & 0xFF),
            static_cast<std::uint8_t>((colour.value >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour.value >> 16) & 0xFF)};
}

}  // namespace forms
