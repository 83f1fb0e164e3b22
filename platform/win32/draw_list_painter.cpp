/*
 * Turns a draw list into GDI calls. PaintDrawList saves the DC's state, sets the clip and the text
 * modes that the steps rely on, then has std::visit pick the Painter overload for each step in
 * list order, so later steps draw over earlier ones. Fonts and bitmaps come from the caches and
 * stay selected for one step only, while the text colour and stretch mode linger until RestoreDC
 * undoes them.
 */
#include "platform/win32/draw_list_painter.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/device_contexts.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"

namespace platform::win32 {
namespace {

RECT ToRect(const forms::Rect& rect) {
    return {rect.left, rect.top, rect.Right(), rect.Bottom()};
}

COLORREF ToColorref(forms::Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

class Painter {
public:
    Painter(HDC target, const FontCache& fonts, const PictureCache& pictures)
        : target_(target),
          fonts_(fonts),
          pictures_(pictures),
          pictureSource_(CreateCompatibleDC(target)) {}

    void operator()(const forms::FillStep& step) const {
        const BrushHandle brush(CreateSolidBrush(ToColorref(step.colour)));
        Fill(step.rect, brush.Get());
    }

    void operator()(const forms::PictureStep& step) const {
        const DecodedPicture& picture = pictures_.Get(step.picture);
        if (!picture.bitmap || step.rect.Empty()) {
            return;
        }
        // A bitmap can be selected into only one DC at a time. Putting it back at the end of the
        // step frees it, and leaves the shared memory DC ready for the next picture.
        const SelectedObject source(pictureSource_.Get(), picture.bitmap.Get());
        const forms::Rect& to = step.rect;
        if (to.width == picture.size.width && to.height == picture.size.height) {
            BitBlt(target_, to.left, to.top, to.width, to.height, pictureSource_.Get(), 0, 0,
                   SRCCOPY);
            return;
        }
        // HALFTONE averages the source pixels instead of dropping rows and columns;
        // it needs the brush origin reset after it is chosen.
        SetStretchBltMode(target_, HALFTONE);
        SetBrushOrgEx(target_, 0, 0, nullptr);
        StretchBlt(target_, to.left, to.top, to.width, to.height, pictureSource_.Get(), 0, 0,
                   picture.size.width, picture.size.height, SRCCOPY);
    }

    void operator()(const forms::TextStep& step) const {
        if (step.clip.Empty()) {
            return;
        }
        const RECT clipRect = ToRect(step.clip);
        const std::wstring text = Utf16(step.text);
        const SelectedObject font(target_, fonts_.Get(step.font));
        SetTextColor(target_, ToColorref(step.colour));
        const std::vector<INT> advances = MeasuredAdvances(text);
        // The y coordinate is the baseline because PaintDrawList chose TA_BASELINE. If measuring
        // gave nothing, the null pointer leaves the spacing to GDI.
        ExtTextOutW(target_, step.origin.x, step.baseline, ETO_CLIPPED, &clipRect, text.c_str(),
                    static_cast<UINT>(text.size()), advances.empty() ? nullptr : advances.data());
    }

private:
    // Each character's advance as GetTextExtentPoint32W counts it in the selected font.
    // Left to itself, a renderer may place small hinted glyphs a pixel apart from what
    // it reports (Wine does), and the text would outgrow the room the layout measured.
    std::vector<INT> MeasuredAdvances(const std::wstring& text) const {
        std::vector<INT> advances(text.size());
        SIZE total{};
        // With a null fit count the call ignores the extent limit of 0 and fills in running totals
        // for the whole text. Empty text has to leave here, since size() - 1 below would wrap
        // around.
        if (text.empty() ||
            !GetTextExtentExPointW(target_, text.c_str(), static_cast<int>(text.size()), 0, nullptr,
                                   advances.data(), &total)) {
            return {};
        }
        // Works from the end so that each subtraction still finds its neighbour's running total:
        // 7, 12, 20 becomes 7, 5, 8. Going forwards, the last would come out as 20 - 5 = 15.
        for (std::size_t i = advances.size() - 1; i > 0; --i) {
            advances[i] -= advances[i - 1];  // from running totals to single advances
        }
        return advances;
    }

    void Fill(const forms::Rect& rect, HBRUSH brush) const {
        if (!rect.Empty()) {
            const RECT r = ToRect(rect);
            FillRect(target_, &r, brush);
        }
    }

    HDC target_;
    const FontCache& fonts_;
    const PictureCache& pictures_;
    MemoryDcHandle pictureSource_;
};

}  // namespace

void PaintDrawList(HDC target, const forms::DrawList& list, const FontCache& fonts,
                   const PictureCache& pictures) {
    const int saved = SaveDC(target);
    // Only narrows the clip the DC arrives with, so a region already excluded by the caller stays
    // untouched.
    IntersectClipRect(target, list.clip.left, list.clip.top, list.clip.Right(), list.clip.Bottom());
    SetBkMode(target, TRANSPARENT);
    SetTextAlign(target, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    {
        const Painter painter(target, fonts, pictures);
        for (const forms::DrawStep& step : list.steps) {
            std::visit(painter, step);
        }
    }
    RestoreDC(target, saved);
}

}  // namespace platform::win32
