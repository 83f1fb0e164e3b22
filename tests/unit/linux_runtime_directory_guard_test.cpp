// Qt's start looks for a sandbox in the runtime directory; without
// XDG_RUNTIME_DIR the Linux program lets it make none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QStandardPaths>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux_start/runtime_directory_guard.h"
#include "tests/support/heard_qt_messages.h"

namespace {

using platform::linux_start::RuntimeDirectoryGuard;

// Sets variables for the test's length, then puts back what was there.
class Environment {
public:
    // A variable that was unset before is removed again rather than left empty, since code that
    // reads it can tell the two apart. Tests declare this object first, so it is destroyed last
    // and has the final word after a guard has put back its own value.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // The old value is saved before the change; a null value removes the variable.
    void Set(const char* name, const char* value) {
        Save(name);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the first save of a name counts. A second one would record the test's own value as the
    // one to restore.
    void Save(const std::string& name) {
        for (const auto& [known, value] : saved_) {
            if (known == name) {
                return;
            }
        }
        const char* value = std::getenv(name.c_str());
        // The value is copied, because the pointer getenv returns may not survive a later change
        // to the environment.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Tells an unset variable, which gives no value, from one set to an empty string.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A folder of the test's own to stand for TMPDIR.
class TempFolder {
public:
    // mkdtemp writes the generated name over the X's, so it needs a buffer it may change. The
    // temporary directory is itself looked up through TMPDIR, so a test creates this folder before
    // it redirects that variable.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "probe-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }
    bool Empty() const { return std::filesystem::is_empty(path_); }

private:
    std::string path_;
};

TEST(RuntimeDirectoryGuard, WithoutARuntimeDirectoryQtMakesNoneAndWhatItSaysIsDropped) {
    Environment environment;
    TempFolder temp;
    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", temp.Path().c_str());
    {
        const testsupport::HeardQtMessages heard;
        const RuntimeDirectoryGuard guard;
        // What Qt 6.4 asks while QApplication starts.
        EXPECT_TRUE(
            QStandardPaths::locate(QStandardPaths::RuntimeLocation, "flatpak-info").isEmpty());
        // Without at least one message the loop below would pass having checked nothing.
        EXPECT_FALSE(heard.Messages().isEmpty());
        for (const QString& message : heard.Messages()) {
            EXPECT_TRUE(guard.Caused(message)) << message.toStdString();
        }
        // Complaints about another directory or from another part of Qt must not be claimed, or
        // real problems would be dropped along with the expected noise.
        EXPECT_FALSE(guard.Caused("QStandardPaths: wrong permissions on runtime directory /run"));
        EXPECT_FALSE(guard.Caused("qt.qpa.xcb: could not connect to display"));
    }
    // Qt's fallback runtime directory would have been created in TMPDIR, so an empty folder shows
    // that none was made.
    EXPECT_TRUE(temp.Empty());
    EXPECT_EQ(Variable("TMPDIR"), temp.Path());
}

TEST(RuntimeDirectoryGuard, GivesAnUnsetTmpdirBackUnset) {
    Environment environment;
    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", nullptr);
    {
        const RuntimeDirectoryGuard guard;
        // Nothing can be created below /dev/null, since it is not a directory.
        EXPECT_EQ(Variable("TMPDIR"), "/dev/null");
    }
    EXPECT_EQ(Variable("TMPDIR"), std::nullopt);
}

TEST(RuntimeDirectoryGuard, WithARuntimeDirectoryChangesNothing) {
    Environment environment;
    environment.Set("XDG_RUNTIME_DIR", "/run/user/1000");
    environment.Set("TMPDIR", "/var/tmp");
    const RuntimeDirectoryGuard guard;
    EXPECT_EQ(Variable("TMPDIR"), "/var/tmp");
    // This message has the form of one a guard would cause, but with a runtime directory set the
    // guard changed nothing and so claims nothing.
    EXPECT_FALSE(
        guard.Caused("QStandardPaths: error creating runtime directory '/dev/null/runtime-x'"));
}

}  // namespace
