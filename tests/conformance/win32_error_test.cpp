// The Win32 backend's own words for a failed call, run with the Windows build's
// suite under Wine: the system's text for the error code, read straight after the
// call, or that the system gave no code at all.
#include "platform/win32/win32_error.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using platform::win32::SystemErrorText;
using platform::win32::Win32Error;

TEST(Win32Error, TellsTheSystemsTextForTheCode) {
    const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_EQ(std::string(Win32Error("CreateWindowExW", ERROR_FILE_NOT_FOUND).what()),
              "CreateWindowExW failed: " + text + " (error 2)");
}

TEST(Win32Error, ACodeWithoutTextIsGivenAsANumber) {
    EXPECT_EQ(std::string(Win32Error("CreateWindowExW", 0x0FFFFFFF).what()),
              "CreateWindowExW failed: error 268435455");
}

TEST(Win32Error, NoCodeIsNeverCalledSuccess) {
    const Win32Error error("CreateWindowExW", ERROR_SUCCESS);
    EXPECT_EQ(std::string(error.what()), "CreateWindowExW failed, and the system gave no reason");
    EXPECT_EQ(error.Code(), 0u);
}

}  // namespace
