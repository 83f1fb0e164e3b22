#pragma once

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux_start/runtime_directory_guard.h"

namespace platform::linux_start {

// Stands around QApplication's construction, which cannot fail gracefully: when
// Qt's platform plugin cannot connect (no DISPLAY, or a display that does not
// answer), Qt prints four lines of plugin advice and aborts, leaving a core dump
// where cores are on. While the guard stands it holds Qt's messages back; should
// Qt give up, one line names the display and what is missing (NoDisplayReport),
// and the program ends at once with status 1. When the guard goes, the messages
// it held are passed on as Qt would have, but for those about the runtime
// directory its RuntimeDirectoryGuard kept Qt from making. One guard at a time,
// made before any thread starts (that guard sets the environment) and gone once
// Qt has started and those threads are done.
class StartGuard {
public:
    // program: the name the line begins with.
    explicit StartGuard(std::string_view program);
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // Forgets what Qt said so far, for a start that ends with a line of its own
    // about what Qt's messages were about.
    void Forget();

private:
    struct Message {
        QtMsgType type;
        std::string file;
        int line;
        std::string function;
        std::string category;
        QString text;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    // Whether Qt said the phrase, among what it said.
    bool Said(const char* phrase) const;
    // Whether Qt said it found no plugin for the platform.
    bool PluginMissing() const;
    // Whether Qt said it found the plugin and could not load it.
    bool PluginUnloadable() const;

    RuntimeDirectoryGuard runtimeDirectory_;
    std::string program_;
    std::string platform_, display_, wayland_;  // what Qt is asked to open
    QtMessageHandler previous_;
    mutable std::mutex mutex_;  // Qt may speak from its own threads while it starts
    std::vector<Message> held_;
};

}  // namespace platform::linux_start
