#include "platform/linux_start/start_guard.h"

#include <cassert>
#include <cstdlib>

#include "platform/linux_start/environment.h"
#include "platform/linux_start/error_line.h"
#include "platform/linux_start/platform_choice.h"

namespace platform::linux_start {
namespace {

// Qt's message handler is a plain function: this is the guard it reaches.
StartGuard* standing = nullptr;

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

bool StartGuard::PluginMissing() const {
    const std::lock_guard lock(mutex_);
    for (const Message& message : held_) {
        if (message.text.contains(QLatin1String("Could not find the Qt platform plugin"))) {
            return true;
        }
    }
    return false;
}

void StartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt gives up only when no platform plugin could start; what it held back
        // before says no more than this line does.
        WriteErrorLine(standing->program_,
                       NoDisplayReport(standing->platform_, standing->display_, standing->wayland_,
                                       standing->PluginMissing()));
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
