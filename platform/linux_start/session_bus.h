#pragma once

namespace platform::linux_start {

// Whether the user's session has a D-Bus session bus, where libdbus looks for
// one: at DBUS_SESSION_BUS_ADDRESS, or else at the per-user socket
// $XDG_RUNTIME_DIR/bus. address and runtimeDir are those variables (null: not set).
bool HasSessionBus(const char* address, const char* runtimeDir);

// Decides, before QApplication and before any thread starts, whether the program
// talks D-Bus, and returns the decision. Qt's accessibility bridge connects to the
// session bus at start-up; without one, libdbus would start a bus of its own
// (dbus-launch, and a dbus-daemon that outlives the program). So without a bus
// the session address names no bus at all, which starts nothing: there is no
// screen reader to talk to then, and accessibility stays off. With a bus, Qt
// uses it as usual.
bool UseSessionBusIfThereIsOne();

}  // namespace platform::linux_start
