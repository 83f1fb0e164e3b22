#include "platform/linux_start/refusals.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/linux_start/error_line.h"

// The C library's own allocator, which these stand in front of (glibc exports it
// under these names for exactly this).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}

namespace platform::linux_start {

void EndForRefusal(const char* what) noexcept {
    // One line, however many threads are refused at once: the others wait for the end.
    static std::atomic_flag ending;
    if (ending.test_and_set()) {
        for (;;) {
            pause();
        }
    }
    // Written without allocating: memory may be what is missing.
    const char separator[] = ": ";
    const char end[] = "\n";
    iovec parts[] = {
        {const_cast<char*>(kProgramName), std::strlen(kProgramName)},
        {const_cast<char*>(separator), sizeof separator - 1},
        {const_cast<char*>(what), std::strlen(what)},
        {const_cast<char*>(end), sizeof end - 1},
    };
    [[maybe_unused]] const ssize_t written = writev(STDERR_FILENO, parts, 4);
    _exit(1);
}

}  // namespace platform::linux_start

namespace {

constexpr char kNoMemory[] = "out of memory";

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    void* memory = __libc_malloc(size);
    if (memory == nullptr && size != 0) {
        platform::linux_start::EndForRefusal(kNoMemory);
    }
    return memory;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    void* memory = __libc_calloc(count, size);
    if (memory == nullptr && count != 0 && size != 0) {
        platform::linux_start::EndForRefusal(kNoMemory);
    }
    return memory;
}

void* realloc(void* memory, std::size_t size) noexcept {
    void* moved = __libc_realloc(memory, size);
    if (moved == nullptr && size != 0) {
        platform::linux_start::EndForRefusal(kNoMemory);
    }
    return moved;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                   void* argument) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // The C library's, the next definition after this one.
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (create == nullptr) {
        platform::linux_start::EndForRefusal("the C library's pthread_create is missing");
    }
    const int error = create(thread, attributes, start, argument);
    if (error != 0) {
        // EAGAIN: a limit on processes or address space reached, or no memory for
        // the thread's stack.
        platform::linux_start::EndForRefusal(
            error == EAGAIN ? "no thread could be started: the system's limit on processes "
                              "or memory is reached"
                            : "no thread could be started");
    }
    return 0;
}

}  // extern "C"
