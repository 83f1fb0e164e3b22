// What code compiled with the stack protector (-fstack-protector-strong) and with
// fortified C library calls (_FORTIFY_SOURCE) calls: the canary each protected
// function puts between its arrays and its return address, and what happens when
// the canary is found overwritten or a fortified call would write past its array.
// GCC's own runtime for them (libssp) seeds the canary through advapi32.dll's
// CryptAcquireContext, which would add a sixth DLL to the program's imports and
// load a cryptographic provider at every start; this one asks the C runtime's
// rand_s, which the system's msvcrt.dll answers from its own random numbers.
// libssp still brings the fortified calls themselves (__memcpy_chk and the like),
// which end in __chk_fail here.
//
// Built without the stack protector itself: the seed changes the canary, so no
// protected function may be running while it does, nor check it afterwards.
#define _CRT_RAND_S  // rand_s
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The process ends at once: no handler of the program's runs, nothing unwinds
// through the overwritten frame. Windows reports it as a stack buffer overrun.
[[noreturn]] void EndAtOnce(unsigned int reason) {
    if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
        asm volatile("int $0x29" : : "c"(reason));
    }
    TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
    __builtin_unreachable();
}

}  // namespace

extern "C" {

// A canary before the seed runs, with a zero byte as a string copy's end.
std::uintptr_t __stack_chk_guard = 0x5FA0'41C3'9D2B'7E00;

[[noreturn]] void __stack_chk_fail() {
    EndAtOnce(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
}

[[noreturn]] void __chk_fail() {
    EndAtOnce(FAST_FAIL_RANGE_CHECK_FAILURE);
}

}  // extern "C"

namespace {

// Runs before every other constructor, and so before WinMain and any function of
// the program's. Its low byte stays zero, so that a copied string cannot write it.
[[gnu::constructor(101)]] void SeedStackGuard() {
    unsigned int high = 0;
    unsigned int low = 0;
    if (rand_s(&high) != 0 || rand_s(&low) != 0) {
        return;  // rand_s has been in msvcrt.dll since Windows Vista
    }
    const std::uintptr_t seed = (std::uintptr_t{high} << 32) | low;
    if ((seed & ~std::uintptr_t{0xFF}) != 0) {
        __stack_chk_guard = seed & ~std::uintptr_t{0xFF};
    }
}

}  // namespace
