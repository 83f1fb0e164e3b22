// The program on Linux, with Qt Widgets.
#include <QApplication>
#include <optional>

#include "app/date_text.h"
#include "app/program.h"
#include "platform/linux_start/error_line.h"
#include "platform/linux_start/font_config_preload.h"
#include "platform/linux_start/later_readers.h"
#include "platform/linux_start/local_date.h"
#include "platform/linux_start/open_files.h"
#include "platform/linux_start/platform_choice.h"
#include "platform/linux_start/session_bus.h"
#include "platform/linux_start/start_guard.h"
#include "platform/qt/desktop_entry.h"
#include "platform/qt/paintable_screen.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    // The program takes no options, and Qt is given none: its own switches (-reverse,
    // -style, -stylesheet, -display, ...) would change what the windows show.
    const char* name = platform::linux_start::kProgramName;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>(name), nullptr};
    int qtArgc = 1;
    // Before anything opens a file.
    if (const auto refusal = platform::linux_start::MakeRoomForOpenFiles()) {
        platform::linux_start::WriteErrorLine(name, *refusal);
        return 1;
    }
    // These may set the environment, so they come before any thread starts.
    platform::linux_start::UseChosenPlatform();
    if (platform::linux_start::UseSessionBusIfThereIsOne()) {
        platform::linux_start::JoinReadersThatStartLater();
    }
    // Without a display Qt would abort: the guard ends the program with one line.
    std::optional<platform::linux_start::StartGuard> guard(std::in_place, name);
    // The font configuration loads on the other core while Qt connects to the display.
    platform::linux_start::FontConfigPreload fonts;
    QApplication application(qtArgc, qtArgv);
    fonts.Wait();
    // Before Qt makes a window: it reads the name for every window from the first.
    platform::qt::NameWindowsAfterDesktopEntry(COUNTDOWN_APP_ID);
    if (const auto unpaintable = platform::qt::WhyWindowsCannotBePainted()) {
        guard->Forget();  // Qt's warnings of a painter that could not begin
        guard.reset();
        platform::linux_start::WriteErrorLine(name, *unpaintable);
        return 1;
    }
    guard.reset();  // Qt has started: what it said goes out
    platform::qt::QtBackend backend(application, name);
    app::Program program(backend,
                         [] { return app::TodayText(platform::linux_start::ReadLocalDate()); });
    return program.Run();
}
