/*
 * Replaces the global operator new and delete with malloc and free, and lets a per-thread flag
 * make one allocation throw.
 */
#include "tests/conformance/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool failNext = false;

}  // namespace

namespace conformance {

NextAllocationFails::NextAllocationFails() {
    failNext = true;
}

NextAllocationFails::~NextAllocationFails() {
    // Disarms a failure that no allocation used up, which would otherwise hit later code.
    failNext = false;
}

}  // namespace conformance

void* operator new(std::size_t size) {
    if (failNext) {
        failNext = false;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
