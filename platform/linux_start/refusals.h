#pragma once

namespace platform::linux_start {

// Neither the program nor what it stands on (Qt, fontconfig, libxcb, D-Bus) can do
// without memory or without the threads it starts, and none of them recovers: Qt
// waits forever on a thread that never ran, fontconfig carries on with half its
// configuration and Qt then crashes on it, an allocation that throws inside a
// toolkit call aborts. So the Linux program takes the system's first refusal of
// either as the end: one error line that says which, and status 1.
//
// The program's own malloc, calloc, realloc and pthread_create (refusals.cpp) stand
// in front of the C library's for every library the program loads, so nothing
// needs to call them; this is the line they write. Linked into the program alone,
// never into a test under a sanitizer, which has allocators of its own.
[[noreturn]] void EndForRefusal(const char* what) noexcept;

}  // namespace platform::linux_start
