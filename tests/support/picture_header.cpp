/*
 * Recognises a GIF, JPEG or ICO by its leading bytes and hands the span to that format's reader,
 * which takes the size from fixed offsets or, for a JPEG, from its frame segment. Unknown or too
 * short input gives nullopt.
 */
#include "tests/support/picture_header.h"

#include <cstddef>

namespace testsupport {
namespace {

int LittleEndian16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

int BigEndian16(std::span<const std::uint8_t> b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}

std::optional<PictureHeader> ReadGif(std::span<const std::uint8_t> b) {
    if (b.size() < 10) {
        return std::nullopt;
    }
    return PictureHeader{std::string(b.begin(), b.begin() + 6),
                         {LittleEndian16(b, 6), LittleEndian16(b, 8)}};
}

// Walks the markers up to the first start-of-frame.
std::optional<PictureHeader> ReadJpeg(std::span<const std::uint8_t> b) {
    // Starts past the two-byte start-of-image marker. The furthest byte read in a pass is at + 8,
    // which the loop's bound keeps inside the span.
    std::size_t at = 2;
    while (at + 9 < b.size() && b[at] == 0xFF) {
        const std::uint8_t marker = b[at + 1];
        const int length = BigEndian16(b, at + 2);
        if (marker >= 0xC0 && marker <= 0xC3) {
            return PictureHeader{"JPEG", {BigEndian16(b, at + 7), BigEndian16(b, at + 5)}};
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::optional<PictureHeader> ReadIco(std::span<const std::uint8_t> b) {
    if (b.size() < 22) {
        return std::nullopt;
    }
    // One byte cannot hold 256, so the format stores it as 0.
    const int width = b[6] == 0 ? 256 : b[6];
    const int height = b[7] == 0 ? 256 : b[7];
    return PictureHeader{"ICO", {width, height}};
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> b) {
    if (b.size() >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        return ReadGif(b);
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        return ReadJpeg(b);
    }
    if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0) {
        return ReadIco(b);
    }
    return std::nullopt;
}

}  // namespace testsupport
