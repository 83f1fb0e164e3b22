// The program on Linux, with Qt Widgets.
#include <QApplication>

#include "app/date_text.h"
#include "app/program.h"
#include "platform/qt/font_config_preload.h"
#include "platform/qt/local_date.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    // The font configuration loads on the other core while Qt connects to the display.
    platform::qt::FontConfigPreload fonts;
    QApplication application(argc, argv);
    fonts.Wait();
    platform::qt::QtBackend backend(application);
    app::Program program(backend, [] { return app::TodayText(platform::qt::ReadLocalDate()); });
    return program.Run();
}
