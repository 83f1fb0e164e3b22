// The buffer guards of the Windows programs, run with the Windows build's suite
// under Wine: each process gets a stack canary of its own, an array overwritten
// past its end ends the process before its function returns, and a fortified
// copy that would write past its array ends it before it writes. Both end as a
// stack buffer overrun, as Windows reports one.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

const int kOverrun = static_cast<int>(STATUS_STACK_BUFFER_OVERRUN);

// Fills an eight-byte array with count bytes, one at a time: no library call
// that could check the count, so only the canary can catch an overflow. The count
// is known only at run time, and the compiler is kept from knowing where the
// bytes go, so that it cannot drop the writes past the end.
[[gnu::noinline]] int FillEightBytes(std::size_t count) {
    char bytes[8];
    char* at = bytes;
    asm("" : "+r"(at));
    for (std::size_t i = 0; i < count; ++i) {
        at[i] = 'x';
    }
    return bytes[0] + bytes[7];
}

// Copies count bytes into an eight-byte array and ends the process with status 3
// without returning: only a fortified copy can catch an overflow here.
[[gnu::noinline]] void CopyIntoEightBytesAndEnd(std::size_t count) {
    static const char source[64] = {};
    char bytes[8];
    std::memcpy(bytes, source, count);
    std::_Exit(3 + bytes[0]);
}

// Were an overflow not caught, the process would crash on the overwritten return
// address, and Wine would start its debugger and wait: such a crash ends the
// process with its exception's code instead, so that the test fails at once.
LONG WINAPI EndWithTheExceptionsCode(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

void CrashAtOnce() {
    SetUnhandledExceptionFilter(EndWithTheExceptionsCode);
}

// An exit status made of the canary's bits, below the range of NTSTATUS codes.
int StatusFromCanary() {
    return static_cast<int>((__stack_chk_guard >> 8) & 0x3FFF'FFFF);
}

TEST(BufferGuards, EachProcessHasACanaryOfItsOwnWithAZeroLowByte) {
    EXPECT_EQ(__stack_chk_guard & 0xFF, 0u);
    const int ours = StatusFromCanary();
    // The death test runs the statement in a new process of this program.
    EXPECT_EXIT(
        std::exit(StatusFromCanary()), [ours](int status) { return status != ours; }, "");
}

TEST(BufferGuards, ArraysFilledWithinTheirBoundsAreLeftAlone) {
    EXPECT_EQ(FillEightBytes(8), 2 * 'x');
    EXPECT_EXIT(CopyIntoEightBytesAndEnd(8), testing::ExitedWithCode(3), "");
}

TEST(BufferGuards, AnArrayFilledPastItsEndEndsTheProcessBeforeItsFunctionReturns) {
    volatile std::size_t count = 64;
    EXPECT_EXIT((CrashAtOnce(), FillEightBytes(count)), testing::ExitedWithCode(kOverrun), "");
}

TEST(BufferGuards, AFortifiedCopyPastAnArraysEndEndsTheProcessBeforeItWrites) {
    volatile std::size_t count = 64;
    EXPECT_EXIT((CrashAtOnce(), CopyIntoEightBytesAndEnd(count)), testing::ExitedWithCode(kOverrun),
                "");
}

}  // namespace
