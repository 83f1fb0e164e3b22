#pragma once

#include <optional>

namespace forms {

// How tall a line of text is and where its baseline lies, in pixels from its top.
struct LineMetrics {
    int ascent = 0;
    int height = 0;
    friend bool operator==(const LineMetrics&, const LineMetrics&) = default;
};

// The numbers of a font that Windows sets its lines by, in the font's units: its
// OS/2 table's usWinAscent and usWinDescent, and its units per em.
struct WindowsFontNumbers {
    int winAscent = 0;
    int winDescent = 0;
    int unitsPerEm = 0;
};

// A line of a font at a pixel size as Windows reckons it, for the windows were laid
// out there: the ascent and the descent each scaled to the pixel size and rounded
// on its own, halves away from zero, as GDI's tmAscent and tmHeight are. A toolkit
// that rounds what it has rounded already (Qt's metrics, to 1/64 pixel first)
// makes Arial's stand-in at 37 px a line of 42 px where GDI makes it 41. None where
// the numbers make no line: the toolkit's own metrics then stand.
std::optional<LineMetrics> LineAsWindowsSetsIt(const WindowsFontNumbers& font, double pixelSize);

}  // namespace forms
