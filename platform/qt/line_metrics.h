#pragma once

#include <QFont>

namespace platform::qt {

// How tall a line of text is and where its baseline lies, in pixels from its top.
struct LineMetrics {
    int ascent = 0;
    int height = 0;
};

// A line in font as Windows reckons it, for the windows were laid out there: from
// the font's Windows ascent and descent (OS/2 usWinAscent and usWinDescent), each
// scaled to the pixel size and rounded on its own, as GDI's tmAscent and tmHeight
// are. QFontMetrics rounds values it has already rounded to 1/64 pixel: for
// Arial's stand-in at 37 px the ascent of 33.495 px becomes 33.5, then 34, and the
// line 42 px where GDI makes it 41, so a label's third line sits 3 px lower and
// loses its descenders at the label's bottom edge. A font without those metrics
// keeps Qt's.
LineMetrics LineMetricsOf(const QFont& font);

}  // namespace platform::qt
