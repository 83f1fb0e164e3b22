#pragma once

#include <QString>
#include <optional>
#include <string>

namespace platform::linux_start {

// Keeps Qt's start from making a runtime directory. While QApplication starts,
// Qt 6.4 looks for a Flatpak sandbox's flatpak-info in the runtime directory;
// without XDG_RUNTIME_DIR it first makes $TMPDIR/runtime-$USER to look in, and
// warns. A program without XDG_RUNTIME_DIR runs in no sandbox (Flatpak always
// sets it), so while this stands TMPDIR names /dev/null, where nothing can be
// made: Qt finds no runtime directory, and no sandbox. With XDG_RUNTIME_DIR set
// it does nothing. Make it before any thread starts, as it sets the environment.
class RuntimeDirectoryGuard {
public:
    RuntimeDirectoryGuard();
    // Gives TMPDIR back as it was.
    ~RuntimeDirectoryGuard();
    RuntimeDirectoryGuard(const RuntimeDirectoryGuard&) = delete;
    RuntimeDirectoryGuard& operator=(const RuntimeDirectoryGuard&) = delete;

    // Whether message is one of Qt's warnings about the runtime directory it could
    // not make here: they tell the user nothing.
    bool Caused(const QString& message) const;

private:
    bool redirected_ = false;
    std::optional<std::string> tmpdir_;  // as it was
};

}  // namespace platform::linux_start
