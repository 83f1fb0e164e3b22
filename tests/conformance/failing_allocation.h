#pragma once

// The program's allocations go through this suite's operator new, which can be
// told to fail: how a reader's call finds the program out of memory.
namespace conformance {

// While it lives, the next allocation on this thread throws std::bad_alloc; the
// ones after it succeed.
class NextAllocationFails {
public:
    NextAllocationFails();
    ~NextAllocationFails();
    NextAllocationFails(const NextAllocationFails&) = delete;
    NextAllocationFails& operator=(const NextAllocationFails&) = delete;
};

}  // namespace conformance
