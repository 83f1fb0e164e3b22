#pragma once

#include <string_view>

#include "forms/colour.h"
#include "forms/font.h"
#include "forms/geometry.h"
#include "forms/picture.h"

namespace forms {

// Measures text the way the platform will draw it.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The extent of text as one line in the font the platform actually uses for
    // the request, after substituting a family it lacks. The height is that of a
    // line even for empty text.
    virtual Size MeasureText(const Font& font, std::string_view text) const = 0;
    // How far below a line's top its baseline lies in the font, as the platform
    // draws it: the line's height less its descent.
    virtual int Ascent(const Font& font) const = 0;
};

// What the engine needs to know of the screen it lays windows out for.
class Device : public TextMeasurer {
public:
    virtual int Dpi() const = 0;
    virtual Size ScreenSize() const = 0;  // pixels
    virtual Rgb SystemColourOf(SystemColour colour) const = 0;
    // The picture's own size in pixels, as decoded.
    virtual Size PictureSize(const Picture& picture) const = 0;

    Rgb Resolve(Colour colour) const {
        return colour.IsSystem() ? SystemColourOf(colour.System()) : ToRgb(colour);
    }
};

// A device as it is for one window: the same screen, colours, pictures and text,
// at the DPI of the monitor the window stands on.
class DeviceAtDpi final : public Device {
public:
    DeviceAtDpi(const Device& device, int dpi) : device_(device), dpi_(dpi) {}

    int Dpi() const override { return dpi_; }
    Size ScreenSize() const override { return device_.ScreenSize(); }
    Rgb SystemColourOf(SystemColour colour) const override {
        return device_.SystemColourOf(colour);
    }
    Size PictureSize(const Picture& picture) const override { return device_.PictureSize(picture); }
    Size MeasureText(const Font& font, std::string_view text) const override {
        return device_.MeasureText(font, text);
    }
    int Ascent(const Font& font) const override { return device_.Ascent(font); }

private:
    const Device& device_;
    int dpi_;
};

}  // namespace forms
