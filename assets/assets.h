#pragma once

#include <cstdint>
#include <span>

// The pictures the program carries, as the bytes of their files. They are compiled
// into the executable: nothing is read from disk at run time.
namespace assets {

std::span<const std::uint8_t> Starfield();  // GIF 87a, 364 x 214, the main window's sky
std::span<const std::uint8_t> LogoSmall();  // JPEG, 50 x 70, the author's logo
std::span<const std::uint8_t> LogoLarge();  // JPEG, 142 x 200, the same logo, larger
std::span<const std::uint8_t> Banner();     // JPEG, 150 x 113, the about window's banner
std::span<const std::uint8_t> Icon();       // ICO, one 32 x 32 image with 256 colours

}  // namespace assets
