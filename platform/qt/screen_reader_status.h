#pragma once

namespace platform::qt {

// Whether the session's accessibility status (org.a11y.Status on the session bus,
// which screen readers switch on as they start) says a screen reader runs. Asks
// the accessibility bus's launcher only if it is there: without one no reader runs,
// and none is started to find that out. Without a session bus, no reader runs.
bool SessionSaysAScreenReaderRuns();

}  // namespace platform::qt
