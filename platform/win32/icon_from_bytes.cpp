#include "platform/win32/icon_from_bytes.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace platform::win32 {
namespace {

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Dword(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Word(bytes, at)) |
           static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

constexpr std::size_t kHeaderSize = 6;      // reserved, type, count
constexpr std::size_t kFileEntrySize = 16;  // ..., bytes in image, offset of image

}  // namespace

IconHandle IconFromIcoBytes(std::span<const std::uint8_t> bytes, int width, int height) {
    if (bytes.size() < kHeaderSize || Word(bytes, 0) != 0 || Word(bytes, 2) != 1) {
        return {};
    }
    const std::size_t count = Word(bytes, 4);
    if (count == 0 || bytes.size() < kHeaderSize + count * kFileEntrySize) {
        return {};
    }
    // The system picks the best image from a resource's icon group, whose entries
    // differ from a file's only in their last field: an image number instead of
    // the image's offset. The number here is the entry's position, from 1.
    std::vector<std::uint8_t> group(bytes.begin(), bytes.begin() + kHeaderSize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeaderSize + i * kFileEntrySize;
        group.insert(group.end(), bytes.begin() + entry, bytes.begin() + entry + 12);
        group.push_back(static_cast<std::uint8_t>((i + 1) & 0xFF));
        group.push_back(static_cast<std::uint8_t>((i + 1) >> 8));
    }
    const int chosen =
        LookupIconIdFromDirectoryEx(group.data(), TRUE, width, height, LR_DEFAULTCOLOR);
    if (chosen < 1 || static_cast<std::size_t>(chosen) > count) {
        return {};
    }
    const std::size_t entry = kHeaderSize + (static_cast<std::size_t>(chosen) - 1) * kFileEntrySize;
    const std::size_t size = Dword(bytes, entry + 8);
    const std::size_t offset = Dword(bytes, entry + 12);
    if (offset > bytes.size() || size > bytes.size() - offset || size == 0) {
        return {};
    }
    // The call only reads the image; its signature just lacks the const.
    return IconHandle(CreateIconFromResourceEx(const_cast<BYTE*>(bytes.data() + offset),
                                               static_cast<DWORD>(size), TRUE, 0x00030000, width,
                                               height, LR_DEFAULTCOLOR));
}

}  // namespace platform::win32
