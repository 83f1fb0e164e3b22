#pragma once

#include <array>
#include <cstdint>

namespace forms {

// The system colours a design may name, by their index. Only the platform knows
// what they look like; every backend maps each of them.
enum class SystemColour : std::uint8_t {
    WindowBackground = 5,
    WindowText = 8,
    ButtonFace = 15,
    ButtonText = 18,
};
inline constexpr std::array<SystemColour, 4> kSystemColours{
    SystemColour::WindowBackground, SystemColour::WindowText, SystemColour::ButtonFace,
    SystemColour::ButtonText};

// A colour as designs give it. With the top byte 0 the low three bytes are red,
// green and blue, red in the lowest byte (0x0000FFFF is yellow). With the top bit
// set the low byte is the index of a system colour.
struct Colour {
    std::uint32_t value = 0;

    bool IsSystem() const { return (value & 0x80000000u) != 0; }
    // The named system colour. An index outside the named set is no colour a design
    // may use; it reads as the window background, which every platform has.
    SystemColour System() const {
        const auto index = static_cast<std::uint8_t>(value & 0xFFu);
        for (const SystemColour named : kSystemColours) {
            if (static_cast<std::uint8_t>(named) == index) {
                return named;
            }
        }
        return SystemColour::WindowBackground;
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0x00000000};
inline constexpr Colour kWhite{0x00FFFFFF};
inline constexpr Colour kRed{0x000000FF};
inline constexpr Colour kYellow{0x0000FFFF};
inline constexpr Colour kLightGrey{0x00E0E0E0};
inline constexpr Colour kWindowBackground{0x80000005};  // the system's window colour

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
