/*
 * Turns a window's design into pixels in two stages: places and sizes are converted from twips at
 * one DPI, then label text is measured and broken into lines in those pixels. LayOutControl picks
 * the path by the control's kind. ClientSize is the shared measure behind the fitting and placing
 * functions, so these need the DPI the window is laid out at. Nothing is kept between calls.
 */
#include "forms/layout.h"

#include <algorithm>

#include "forms/units.h"

namespace forms {
namespace {

// Runs of spaces, and spaces at either end, give no empty words. The words are views into text and
// must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) {
            words.push_back(text.substr(start, space - start));
        }
        start = space + 1;
    }
    return words;
}

ControlLayout LayOutPicture(const ControlDesign& control, const PictureDesign& picture,
                            const Device& device) {
    const int dpi = device.Dpi();
    ControlLayout layout;
    if (picture.fit == PictureFit::Stretched) {
        layout.rect = TwipsToPixels(control.bounds, dpi);
        layout.pictureRect = layout.rect;
        return layout;
    }
    // The picture's own pixels are design pixels; the frame adds one on each side.
    const Size own = device.PictureSize(picture.picture);
    constexpr int kTwipsPerDesignPixel = kTwipsPerInch / kDesignDpi;
    // Adding the frame before converting scales it with the picture: a picture 32 pixels wide
    // takes 34 design pixels, so at twice the design DPI the rectangle is 68 pixels wide, the
    // frame 2 and the picture 64.
    const Rect twips{control.bounds.left, control.bounds.top,
                     (own.width + 2) * kTwipsPerDesignPixel,
                     (own.height + 2) * kTwipsPerDesignPixel};
    layout.rect = TwipsToPixels(twips, dpi);
    layout.frameWidth = std::max(1, TwipsToPixels(kTwipsPerDesignPixel, dpi));
    const int frame = layout.frameWidth;
    layout.pictureRect = {layout.rect.left + frame, layout.rect.top + frame,
                          layout.rect.width - 2 * frame, layout.rect.height - 2 * frame};
    return layout;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, const Font& font, int width,
                                  const TextMeasurer& measurer) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string_view word : Words(text)) {
        if (line.empty()) {
            line = word;
            continue;
        }
        // The joined line is measured as a whole, so the space between the words counts too. Runs
        // of spaces in the text come out as one.
        std::string longer = line + ' ';
        longer += word;
        if (measurer.MeasureText(font, longer).width <= width) {
            line = std::move(longer);
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
    }
    // The last line is still pending here. Text without words gives one empty line, so the result
    // is never empty.
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

ControlLayout LayOutLabel(const Rect& bounds, const Font& font, std::string_view text,
                          Alignment alignment, LabelSizing sizing, const TextMeasurer& measurer) {
    ControlLayout layout;
    layout.font = font;
    // Fitted text is not wrapped and keeps its spaces as written; alignment has no effect, as the
    // rectangle is exactly as wide as the text.
    if (sizing == LabelSizing::FitText) {
        const Size extent = measurer.MeasureText(font, text);
        layout.rect = {bounds.left, bounds.top, extent.width, extent.height};
        layout.lines.push_back({std::string(text), {bounds.left, bounds.top}});
        return layout;
    }
    layout.rect = bounds;
    int top = bounds.top;
    for (std::string& line : WrapText(text, font, bounds.width, measurer)) {
        // Only the line's top is tested, so the last one may hang over the bottom: with a top of
        // 10, a height of 30 and lines of 13, those at 10, 23 and 36 stay and the one at 49 goes.
        if (top >= bounds.Bottom()) {
            break;  // below the label: cut off
        }
        const Size extent = measurer.MeasureText(font, line);
        const int left = alignment == Alignment::Centre
                             ? bounds.left + (bounds.width - extent.width) / 2
                             : bounds.left;
        layout.lines.push_back({std::move(line), {left, top}});
        top += extent.height;
    }
    return layout;
}

const FontRequest& LabelFont(const WindowDesign& window, const LabelDesign& label) {
    return label.font ? *label.font : window.defaultFont;
}

ControlLayout LayOutControl(const WindowDesign& window, const ControlDesign& control,
                            std::string_view text, const Device& device) {
    const int dpi = device.Dpi();
    if (const auto* label = std::get_if<LabelDesign>(&control.kind)) {
        return LayOutLabel(TwipsToPixels(control.bounds, dpi),
                           ResolveFont(LabelFont(window, *label), dpi), text, label->alignment,
                           label->sizing, device);
    }
    if (const auto* picture = std::get_if<PictureDesign>(&control.kind)) {
        return LayOutPicture(control, *picture, device);
    }
    ControlLayout layout;
    layout.rect = TwipsToPixels(control.bounds, dpi);
    if (std::holds_alternative<LineDesign>(control.kind)) {
        layout.rect.height = 1;  // one pixel thick whatever the DPI
    } else if (const auto* button = std::get_if<ButtonDesign>(&control.kind)) {
        layout.font = ResolveFont(button->font, dpi);
    }
    return layout;
}

Size ClientSize(const WindowDesign& window, int dpi) {
    return {TwipsToPixels(window.clientSize.width, dpi),
            TwipsToPixels(window.clientSize.height, dpi)};
}

int FittingDpi(const WindowDesign& window, Size screen, int screenDpi) {
    // Going down one DPI at a time makes the first fit the largest. A client 960 pixels wide at 96
    // DPI, on a screen 800 wide and high enough, ends at 80. The lower limit is returned untested,
    // and a screen below it keeps its own DPI.
    for (int dpi = screenDpi; dpi > kSmallestFittingDpi; --dpi) {
        const Size client = ClientSize(window, dpi);
        if (client.width <= screen.width && client.height <= screen.height) {
            return dpi;
        }
    }
    return std::min(screenDpi, kSmallestFittingDpi);
}

int ShownWords(const WindowDesign& window, const WindowLayout& layout,
               const TextMeasurer& measurer) {
    const Rect client{0, 0, layout.clientSize.width, layout.clientSize.height};
    int shown = 0;
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        if (!std::holds_alternative<LabelDesign>(window.controls[i].kind)) {
            continue;
        }
        // Index i means the same control in both lists, so the layout must come from this design.
        const ControlLayout& label = layout.controls[i];
        for (const TextLine& line : label.lines) {
            const Size extent = measurer.MeasureText(label.font, line.text);
            if (line.origin.x >= 0 && line.origin.y >= 0 &&
                line.origin.x + extent.width <= client.width &&
                line.origin.y + extent.height <= client.height) {
                shown += static_cast<int>(Words(line.text).size());
            }
        }
    }
    return shown;
}

Point KeptOnScreen(const WindowDesign& window, Point place, const Rect& monitor, int dpi) {
    const Size client = ClientSize(window, dpi);
    // std::clamp needs a lower bound no greater than the upper one, hence the test of size first.
    // With size 400 and room 1920 from 0, a place of 1700 becomes 1520.
    const auto kept = [](int at, int size, int from, int room) {
        return size <= room ? std::clamp(at, from, from + room - size) : from;
    };
    Point onScreen{kept(place.x, client.width, monitor.left, monitor.width),
                   kept(place.y, client.height, monitor.top, monitor.height)};
    if (client.width > monitor.width) {
        // Its push button, the way to close it, stays within reach.
        if (const std::optional<std::size_t> button = PushButtonOf(window)) {
            const Rect rect = TwipsToPixels(window.controls[*button].bounds, dpi);
            // A button ending at 1100 on a monitor 1000 wide puts the window 100 pixels left of
            // the monitor's edge; one ending within 1000 leaves the left edges together.
            onScreen.x = monitor.left + std::min(0, monitor.width - rect.Right());
        }
    }
    return onScreen;
}

Point InitialPosition(const WindowDesign& window, const Rect& monitor, int dpi) {
    if (!window.placement.centred) {
        const Point place = TwipsToPixels(window.placement.position, dpi);
        return KeptOnScreen(window, {monitor.left + place.x, monitor.top + place.y}, monitor, dpi);
    }
    const Size client = ClientSize(window, dpi);
    return KeptOnScreen(window,
                        {monitor.left + (monitor.width - client.width) / 2,
                         monitor.top + (monitor.height - client.height) / 2},
                        monitor, dpi);
}

}  // namespace forms
