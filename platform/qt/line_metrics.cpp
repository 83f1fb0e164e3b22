/*
 * Reads the OS/2 table of the font Qt really resolved and scales two of its fields to pixels, with
 * QFontMetrics as the fallback.
 */
#include "platform/qt/line_metrics.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <cmath>

namespace platform::qt {
namespace {

// Where the OS/2 table keeps usWinAscent and usWinDescent (big-endian, unsigned).
constexpr int kWinAscentAt = 74;
constexpr int kWinDescentAt = 76;

}  // namespace

LineMetrics LineMetricsOf(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    // The table must reach byte 77, the last of the two-byte descent at 76. unitsPerEm is the
    // divisor below, so a zero goes to the fallback.
    if (os2.size() >= kWinDescentAt + 2 && raw.unitsPerEm() > 0) {
        const auto* table = reinterpret_cast<const uchar*>(os2.constData());
        const double scale = raw.pixelSize() / raw.unitsPerEm();
        const long ascent = std::lround(qFromBigEndian<quint16>(table + kWinAscentAt) * scale);
        const long descent = std::lround(qFromBigEndian<quint16>(table + kWinDescentAt) * scale);
        if (ascent + descent > 0) {
            return {static_cast<int>(ascent), static_cast<int>(ascent + descent)};
        }
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.height()};
}

}  // namespace platform::qt
