// The pictures compiled into the program are the files they claim to be.
#include "assets/assets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>

#include "tests/support/picture_header.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

int Le16(Bytes b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t Le32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(Le16(b, at)) |
           (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}

// The markers of a JPEG file in order, up to the start of the scan.
std::string JpegMarkers(Bytes b) {
    std::string markers;
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", b[at + 1]);
        markers += hex;
        if (b[at + 1] == 0xDA) {
            break;
        }
        at += 2 + ((b[at + 2] << 8) | b[at + 3]);
    }
    return markers;
}

TEST(Starfield, IsAGif87aWithAFullColourTable) {
    const Bytes gif = assets::Starfield();
    const auto header = testsupport::ReadPictureHeader(gif);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, "GIF87a");
    EXPECT_EQ(header->size, (forms::Size{364, 214}));
    const std::uint8_t flags = gif[10];
    EXPECT_TRUE(flags & 0x80) << "global colour table";
    EXPECT_EQ(2 << (flags & 0x07), 256) << "colour table entries";
    // 87a has no extension blocks: the image descriptor follows the colour table.
    EXPECT_EQ(gif[13 + 256 * 3], 0x2C);
    EXPECT_EQ(gif.back(), 0x3B);
}

struct JpegCase {
    const char* name;
    Bytes (*bytes)();
    forms::Size size;
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.name;
}

class Jpegs : public testing::TestWithParam<JpegCase> {};

TEST_P(Jpegs, AreBaselineJfifInFullColour) {
    const Bytes jpeg = GetParam().bytes();
    ASSERT_GT(jpeg.size(), 20u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 11), std::string("JFIF\0", 5));
    const std::string markers = JpegMarkers(jpeg);
    EXPECT_EQ(markers.rfind("E0 ", 0), 0u) << markers;             // JFIF first
    EXPECT_NE(markers.find("C0 "), std::string::npos) << markers;  // baseline
    EXPECT_EQ(markers.find("C2 "), std::string::npos) << markers;  // not progressive
    const auto header = testsupport::ReadPictureHeader(jpeg);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size, GetParam().size);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg.back(), 0xD9);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Jpegs,
                         testing::Values(JpegCase{"LogoSmall", assets::LogoSmall, {50, 70}},
                                         JpegCase{"LogoLarge", assets::LogoLarge, {142, 200}},
                                         JpegCase{"Banner", assets::Banner, {150, 113}}),
                         [](const testing::TestParamInfo<JpegCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Icon, HoldsOne32By32ImageWith256ColoursAndAMask) {
    const Bytes ico = assets::Icon();
    ASSERT_EQ(ico.size(), 2238u);
    EXPECT_EQ(Le16(ico, 0), 0);  // reserved
    EXPECT_EQ(Le16(ico, 2), 1);  // icon
    EXPECT_EQ(Le16(ico, 4), 1);  // one image
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(Le16(ico, 12), 8);      // bits per pixel
    EXPECT_EQ(Le32(ico, 14), 2216u);  // image size
    EXPECT_EQ(Le32(ico, 18), 22u);    // image offset
    // The image: a 40-byte header, 256 colours, 32 x 32 bytes of pixels and 32 rows
    // of 4 mask bytes, which is the 2216 bytes above.
    EXPECT_EQ(Le32(ico, 22), 40u);
    EXPECT_EQ(Le32(ico, 26), 32u);
    EXPECT_EQ(Le32(ico, 30), 64u);  // colour and mask stacked
    EXPECT_EQ(Le16(ico, 36), 8);
    const std::uint32_t coloursUsed = Le32(ico, 54);
    EXPECT_TRUE(coloursUsed == 0 || coloursUsed == 256) << coloursUsed;
}

}  // namespace
