// The program on Linux, with Qt Widgets.
#include <QApplication>
#include <optional>

#include "app/date_text.h"
#include "app/program.h"
#include "platform/qt/font_config_preload.h"
#include "platform/qt/local_date.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/session_bus.h"
#include "platform/qt/start_guard.h"

int main(int argc, char** argv) {
    // Before any thread starts: it may set the environment.
    platform::qt::UseSessionBusIfThereIsOne();
    // The font configuration loads on the other core while Qt connects to the display.
    platform::qt::FontConfigPreload fonts;
    // Without a display Qt would abort: the guard ends the program with one line.
    std::optional<platform::qt::StartGuard> guard(std::in_place, argc, argv);
    QApplication application(argc, argv);
    guard.reset();
    fonts.Wait();
    platform::qt::QtBackend backend(application);
    app::Program program(backend, [] { return app::TodayText(platform::qt::ReadLocalDate()); });
    return program.Run();
}
