#pragma once

#include <QFont>

#include "forms/line_metrics.h"

namespace platform::qt {

// A line in font as Windows reckons it (forms::LineAsWindowsSetsIt), from the
// font's OS/2 table; a font without one keeps Qt's metrics.
forms::LineMetrics LineMetricsOf(const QFont& font);

}  // namespace platform::qt
