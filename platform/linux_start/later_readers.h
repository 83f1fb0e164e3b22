#pragma once

namespace platform::linux_start {

// Lets a screen reader that starts after the program find it. Qt 6.4's AT-SPI
// bridge reads the session's accessibility status (org.a11y.Status) once, when the
// accessibility bus's launcher (org.a11y.Bus) is on the session bus or appears on
// it, and never follows the status after that. A reader started later (Orca, or a
// desktop's shortcut that starts it) starts the launcher first and switches the
// status on a moment later, by which time Qt has read it as off for good. So Qt is
// told to join the accessibility bus whenever a launcher is there, as GTK programs
// do: with no launcher, nothing is started and nothing is joined until a reader
// starts one. A user's own QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands. Call it with a
// session bus, before QApplication and before any thread starts (it sets the
// environment).
void JoinReadersThatStartLater();

}  // namespace platform::linux_start
