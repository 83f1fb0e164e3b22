/*
 * Reads a font's ascent and descent from its raw OS/2 table and has the engine turn them into a
 * line at the font's pixel size, with Qt's own metrics as the fallback.
 */
#include "platform/qt/line_metrics.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>

namespace platform::qt {
namespace {

// Where the OS/2 table keeps usWinAscent and usWinDescent (big-endian, unsigned).
constexpr int kWinAscentAt = 74;
constexpr int kWinDescentAt = 76;

}  // namespace

forms::LineMetrics LineMetricsOf(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    // Both two-byte reads need 78 bytes. An invalid raw font leaves the array empty and so fails
    // here too.
    if (os2.size() >= kWinDescentAt + 2) {
        const auto* table = reinterpret_cast<const uchar*>(os2.constData());
        const forms::WindowsFontNumbers numbers{qFromBigEndian<quint16>(table + kWinAscentAt),
                                                qFromBigEndian<quint16>(table + kWinDescentAt),
                                                static_cast<int>(raw.unitsPerEm())};
        if (const auto line = forms::LineAsWindowsSetsIt(numbers, raw.pixelSize())) {
            return *line;
        }
    }
    // Also reached when the engine gives no line for the table's numbers.
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.height()};
}

}  // namespace platform::qt
