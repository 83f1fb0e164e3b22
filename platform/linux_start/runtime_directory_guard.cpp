#include "platform/linux_start/runtime_directory_guard.h"

#include <cstdlib>

namespace platform::linux_start {
namespace {

constexpr char kNowhere[] = "/dev/null";  // a file: no folder can be made in it

}  // namespace

RuntimeDirectoryGuard::RuntimeDirectoryGuard() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Qt ignores a relative path, as if none were set.
    if (runtime != nullptr && runtime[0] == '/') {
        return;
    }
    if (const char* tmpdir = std::getenv("TMPDIR")) {
        tmpdir_ = tmpdir;
    }
    setenv("TMPDIR", kNowhere, 1);
    redirected_ = true;
}

RuntimeDirectoryGuard::~RuntimeDirectoryGuard() {
    if (!redirected_) {
        return;
    }
    if (tmpdir_) {
        setenv("TMPDIR", tmpdir_->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

bool RuntimeDirectoryGuard::Caused(const QString& message) const {
    return redirected_ && message.startsWith(QLatin1String("QStandardPaths: ")) &&
           message.contains(QLatin1String(kNowhere) + QLatin1String("/runtime-"));
}

}  // namespace platform::linux_start
