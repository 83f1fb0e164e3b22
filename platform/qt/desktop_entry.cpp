#include "platform/qt/desktop_entry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

namespace platform::qt {

void NameWindowsAfterDesktopEntry(std::string_view id) {
    const QString name = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
    // Qt's X11 platform takes the class of WM_CLASS from the application name, and
    // that name is argv[0]'s file name unless the program sets it: started through
    // a link or renamed, the program would be a stranger to its entry. The instance
    // part stays as X11 has it (RESOURCE_NAME, or else argv[0]'s file name).
    QCoreApplication::setApplicationName(name);
    // Qt's Wayland platform gives this as the application id, and uses the file
    // name for it otherwise.
    QGuiApplication::setDesktopFileName(name);
}

}  // namespace platform::qt
