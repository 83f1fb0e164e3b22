// How the start-up code reads the environment: a variable not set reads as empty,
// never as a null pointer its callers would have to look for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string_view>

#include "platform/linux_start/environment.h"

namespace {

using platform::linux_start::EnvironmentVariable;

// A name of the test's own, so nothing else the process reads is touched.
constexpr const char* kName = "COUNTDOWN_ENVIRONMENT_TEST";

class EnvironmentVariableTest : public testing::Test {
protected:
    ~EnvironmentVariableTest() override { unsetenv(kName); }
};

TEST_F(EnvironmentVariableTest, ReadsTheValueSet) {
    setenv(kName, "wayland-1", 1);
    EXPECT_EQ(EnvironmentVariable(kName), std::string_view("wayland-1"));
}

TEST_F(EnvironmentVariableTest, ReadsEmptyWhereNotSet) {
    unsetenv(kName);
    EXPECT_TRUE(EnvironmentVariable(kName).empty());
}

}  // namespace
