#include "platform/linux_start/start_guard.h"

#include <dlfcn.h>

#include <QLibraryInfo>
#include <cassert>
#include <cstdlib>

#include "platform/linux_start/environment.h"
#include "platform/linux_start/error_line.h"
#include "platform/linux_start/platform_choice.h"

namespace platform::linux_start {
namespace {

// Qt's message handler is a plain function: this is the guard it reaches.
StartGuard* standing = nullptr;

// What the dynamic loader says of Qt's X11 plugin, loaded again to hear it (Qt keeps
// it to its plugin debugging): a library it needs missing, no memory to map one.
std::string WhyPluginDoesNotLoad(std::string_view platform) {
    if (PlatformName(platform) != "xcb") {
        return {};
    }
    const QString path =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms/libqxcb.so");
    void* plugin = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (plugin != nullptr) {
        dlclose(plugin);
        return {};
    }
    const char* said = dlerror();
    return said != nullptr ? said : "";
}

}  // namespace

StartGuard::StartGuard(std::string_view program)
    : program_(program),
      platform_(EnvironmentVariable("QT_QPA_PLATFORM")),
      display_(EnvironmentVariable("DISPLAY")),
      wayland_(EnvironmentVariable("WAYLAND_DISPLAY")) {
    assert(standing == nullptr && "one start guard at a time");
    standing = this;
    previous_ = qInstallMessageHandler(&StartGuard::Handle);
}

StartGuard::~StartGuard() {
    // Must come before the replay: qt_message_output calls whichever handler is installed, and
    // Handle would lock mutex_ a second time.
    qInstallMessageHandler(previous_);
    standing = nullptr;
    const std::lock_guard lock(mutex_);
    for (const Message& message : held_) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
}

void StartGuard::Forget() {
    const std::lock_guard lock(mutex_);
    held_.clear();
}

bool StartGuard::Said(const char* phrase) const {
    const std::lock_guard lock(mutex_);
    for (const Message& message : held_) {
        if (message.text.contains(QLatin1String(phrase))) {
            return true;
        }
    }
    return false;
}

bool StartGuard::PluginMissing() const {
    return Said("Could not find the Qt platform plugin");
}

bool StartGuard::PluginUnloadable() const {
    return Said("Could not load the Qt platform plugin");
}

void StartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt gives up only when no platform plugin could start; what it held back
        // before says no more than this line does.
        const StartGuard& guard = *standing;
        // Qt says it could not load the plugin also where the plugin loaded and could
        // not connect: the loader tells which.
        const std::string why =
            guard.PluginUnloadable() ? WhyPluginDoesNotLoad(guard.platform_) : std::string();
        WriteErrorLine(guard.program_, why.empty()
                                           ? NoDisplayReport(guard.platform_, guard.display_,
                                                             guard.wayland_, guard.PluginMissing())
                                           : PluginLoadReport(guard.platform_, why));
        std::_Exit(1);
    }
    if (standing->runtimeDirectory_.Caused(text)) {
        return;
    }
    const auto copy = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    const std::lock_guard lock(standing->mutex_);
    standing->held_.push_back({type, copy(context.file), context.line, copy(context.function),
                               copy(context.category), text});
}

}  // namespace platform::linux_start
