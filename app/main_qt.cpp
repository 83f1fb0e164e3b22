// The program on Linux, with Qt Widgets.
#include <QApplication>

#include "app/program.h"
#include "app/system_date.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::qt::QtBackend backend(application);
    app::Program program(backend, app::SystemDateText);
    return program.Run();
}
