#pragma once

#include <cstdint>
#include <span>

namespace forms {

// A stored picture: the bytes of its file (JPEG, GIF or ICO), kept in the program.
// Backends decode it; two pictures are the same when they are the same bytes.
struct Picture {
    std::span<const std::uint8_t> bytes;

    bool Empty() const { return bytes.empty(); }
    friend bool operator==(const Picture& a, const Picture& b) {
        return a.bytes.data() == b.bytes.data() && a.bytes.size() == b.bytes.size();
    }
};

}  // namespace forms
