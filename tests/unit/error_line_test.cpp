// The line either program writes to standard error when it fails.
#include "platform/error_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ErrorLine;

TEST(ErrorLine, NamesTheProgramThenWhatWentWrongOnOneEndedLine) {
    EXPECT_EQ(ErrorLine("countdown", "cannot open display \":0\""),
              "countdown: cannot open display \":0\"\n");
}

TEST(ErrorLine, KeepsEveryByteOfWhatWentWrong) {
    // A Windows error text, in the system's language, comes as UTF-8 and may hold
    // colons of its own.
    const std::string what = "CreateWindowExW: Ung\xc3\xbcltiges Handle (6)";
    EXPECT_EQ(ErrorLine("countdown.exe", what), "countdown.exe: " + what + "\n");
}

}  // namespace
