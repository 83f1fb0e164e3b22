// The windows name the desktop entry the build makes: the class X11 shows and the
// application id Wayland shows are the entry's, not the program file's name (which the
// end-to-end suite changes with a link).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/desktop_entry.h"

namespace {

namespace fs = std::filesystem;

// The one desktop entry in the build's folder of Linux desktop files.
fs::path BuiltEntry() {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& file : fs::directory_iterator(COUNTDOWN_DESKTOP_FILES)) {
        if (file.path().extension() == ".desktop") {
            entries.push_back(file.path());
        }
    }
    if (entries.size() != 1) {
        ADD_FAILURE() << entries.size() << " desktop entries in " << COUNTDOWN_DESKTOP_FILES;
        return {};
    }
    return entries.front();
}

std::string KeyOf(const fs::path& entry, const std::string& key) {
    std::ifstream file(entry);
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(key + "=")) {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

TEST(QtDesktopEntry, TheWindowsClassAndApplicationIdNameTheBuiltEntry) {
    const fs::path entry = BuiltEntry();
    ASSERT_FALSE(entry.empty());
    platform::qt::NameWindowsAfterDesktopEntry(COUNTDOWN_APP_ID);
    // On Wayland the application id is the entry's file name without ".desktop".
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), entry.stem());
    // On X11 the class of WM_CLASS is the application name.
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), KeyOf(entry, "StartupWMClass"));
}

}  // namespace
