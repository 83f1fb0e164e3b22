#pragma once

#include <string_view>

#include "forms/device.h"

namespace testsupport {

// Every character is half the font's pixel height wide, and a line is the pixel
// height plus a quarter for leading: simple enough to work sizes out by hand.
class FakeMeasurer : public forms::TextMeasurer {
public:
    forms::Size MeasureText(const forms::Font& font, std::string_view text) const override {
        return {static_cast<int>(text.size()) * CharWidth(font), LineHeight(font)};
    }
    int Ascent(const forms::Font& font) const override { return font.pixelHeight; }
    static int CharWidth(const forms::Font& font) { return font.pixelHeight / 2; }
    static int LineHeight(const forms::Font& font) {
        return font.pixelHeight + font.pixelHeight / 4;
    }
};

}  // namespace testsupport
