/*
 * Turns a laid-out window into drawing steps with colours already resolved to RGB. BuildDrawList
 * fills the client area, then passes each control with its layout to a builder, whose AddKind
 * overload for that kind appends the steps. Take moves the list out, so it comes last.
 */
#include "forms/draw_list.h"

#include <cstddef>

namespace forms {
namespace {

class DrawListBuilder {
public:
    DrawListBuilder(const Device& device, Rect client) : device_(device), list_{client, {}} {}

    void Add(const ControlDesign& control, const ControlLayout& layout) {
        std::visit([&](const auto& kind) { AddKind(kind, layout); }, control.kind);
    }

    void Fill(const Rect& rect, Colour colour) {
        list_.steps.push_back(FillStep{rect, device_.Resolve(colour)});
    }

    DrawList Take() { return std::move(list_); }

private:
    void AddKind(const LabelDesign& label, const ControlLayout& layout) {
        if (label.background) {
            Fill(layout.rect, *label.background);
        }
        const Rgb colour = device_.Resolve(label.textColour);
        for (const TextLine& line : layout.lines) {
            // Clipped to the control as well as the client area; fills and pictures keep their
            // whole rectangles and rely on the list's clip.
            list_.steps.push_back(TextStep{line.text, layout.font, colour, line.origin,
                                           Intersect(layout.rect, list_.clip),
                                           line.origin.y + device_.Ascent(layout.font)});
        }
    }

    void AddKind(const PictureDesign& picture, const ControlLayout& layout) {
        if (layout.frameWidth > 0) {
            Frame(layout.rect, layout.frameWidth, picture.frameColour);
        }
        list_.steps.push_back(PictureStep{picture.picture, layout.pictureRect});
    }

    void AddKind(const LineDesign& line, const ControlLayout& layout) {
        Fill(layout.rect, line.colour);
    }

    // Adds no steps, but std::visit needs an overload for every kind.
    void AddKind(const ButtonDesign&, const ControlLayout&) {}

    // Top and bottom across the whole width, left and right between them.
    void Frame(const Rect& r, int width, Colour colour) {
        Fill({r.left, r.top, r.width, width}, colour);
        Fill({r.left, r.Bottom() - width, r.width, width}, colour);
        // The sides skip the corners already filled: in a rectangle 6 high with width 1, each is 4
        // high.
        Fill({r.left, r.top + width, width, r.height - 2 * width}, colour);
        Fill({r.Right() - width, r.top + width, width, r.height - 2 * width}, colour);
    }

    const Device& device_;
    DrawList list_;
};

}  // namespace

DrawList BuildDrawList(const WindowDesign& window, const WindowLayout& layout,
                       const Device& device) {
    const Rect client{0, 0, layout.clientSize.width, layout.clientSize.height};
    DrawListBuilder builder(device, client);
    builder.Fill(client, window.background);
    // Earlier controls stand higher, so the first is drawn last: with 3 controls, i runs 2, 1, 0.
    // The layout must hold an entry for each control, in design order.
    for (std::size_t i = window.controls.size(); i-- > 0;) {
        builder.Add(window.controls[i], layout.controls[i]);
    }
    return builder.Take();
}

}  // namespace forms
