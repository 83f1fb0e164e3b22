// The stack protector in the Windows programs, run with the Windows build's suite
// under Wine: each process gets a canary of its own, and a function whose array
// overflows ends the process as a stack buffer overrun instead of returning.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

// Fills an eight-byte array with count bytes; the count is known only at run
// time, so nothing but the canary can catch an overflow.
[[gnu::noinline]] int FillEightBytes(std::size_t count) {
    char bytes[8];
    std::memset(bytes, 'x', count);
    return bytes[0] + bytes[7];
}

// An exit status made of the canary's bits, below the range of NTSTATUS codes.
int StatusFromCanary() {
    return static_cast<int>((__stack_chk_guard >> 8) & 0x3FFF'FFFF);
}

TEST(StackGuard, EachProcessHasACanaryOfItsOwnWithAZeroLowByte) {
    EXPECT_EQ(__stack_chk_guard & 0xFF, 0u);
    const int ours = StatusFromCanary();
    // The death test runs the statement in a new process of this program.
    EXPECT_EXIT(
        std::exit(StatusFromCanary()), [ours](int status) { return status != ours; }, "");
}

TEST(StackGuard, AnArrayFilledWithinItsBoundsReturns) {
    EXPECT_EQ(FillEightBytes(8), 2 * 'x');
}

// Were the overflow not caught, the process would crash on the overwritten return
// address, and Wine would start its debugger and wait: such a crash ends the
// process with its exception's code instead, so that the test fails at once.
LONG WINAPI EndWithTheExceptionsCode(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

void FillEightBytesCrashingAtOnce(std::size_t count) {
    SetUnhandledExceptionFilter(EndWithTheExceptionsCode);
    FillEightBytes(count);
}

TEST(StackGuard, AnArrayThatOverflowsEndsTheProcessAsAStackBufferOverrun) {
    volatile std::size_t count = 64;
    EXPECT_EXIT(FillEightBytesCrashingAtOnce(count),
                testing::ExitedWithCode(static_cast<int>(STATUS_STACK_BUFFER_OVERRUN)), "");
}

}  // namespace
