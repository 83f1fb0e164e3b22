// Whether the Linux program may talk D-Bus: only to a session bus that is there,
// never to one that libdbus would have to start.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux_start/session_bus.h"

namespace {

using platform::linux_start::HasSessionBus;

// A runtime directory of the test's own, removed with everything in it.
class RuntimeDir {
public:
    RuntimeDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bus-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~RuntimeDir() { std::filesystem::remove_all(path_); }
    RuntimeDir(const RuntimeDir&) = delete;
    RuntimeDir& operator=(const RuntimeDir&) = delete;

    const char* Path() const { return path_.c_str(); }
    std::string Bus() const { return path_ + "/bus"; }

    // A socket where a user bus listens.
    void ListenAsBus() {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Bus().c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);  // the socket file stays
    }

private:
    std::string path_;
};

TEST(SessionBus, AnAddressNamesOne) {
    EXPECT_TRUE(HasSessionBus("unix:path=/run/user/1000/bus", nullptr));
    EXPECT_TRUE(HasSessionBus("unix:abstract=/tmp/dbus-x", ""));
}

TEST(SessionBus, WithoutAnAddressOrRuntimeDirectoryThereIsNone) {
    EXPECT_FALSE(HasSessionBus(nullptr, nullptr));
    // An empty address is no address: libdbus would launch a bus for it.
    EXPECT_FALSE(HasSessionBus("", nullptr));
    EXPECT_FALSE(HasSessionBus(nullptr, ""));
}

TEST(SessionBus, TheUsersBusSocketInTheRuntimeDirectoryIsOne) {
    RuntimeDir dir;
    EXPECT_FALSE(HasSessionBus(nullptr, dir.Path()));
    dir.ListenAsBus();
    EXPECT_TRUE(HasSessionBus(nullptr, dir.Path()));
    EXPECT_TRUE(HasSessionBus("", dir.Path()));
}

TEST(SessionBus, AFileCalledBusIsNoBus) {
    RuntimeDir dir;
    std::ofstream(dir.Bus()) << "not a socket";
    EXPECT_FALSE(HasSessionBus(nullptr, dir.Path()));
}

}  // namespace
