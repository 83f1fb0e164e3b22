#pragma once

#include <utility>

namespace platform::win32 {

// Sole owner of one Win32 handle: Release(handle) runs exactly once, when the owner
// goes or takes another handle. A null handle owns nothing.
template <class Handle, auto Release>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.handle_, {}));
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

    void Reset(Handle handle = {}) {
        if (handle_ != Handle{}) {
            Release(handle_);
        }
        handle_ = handle;
    }

private:
    Handle handle_{};
};

}  // namespace platform::win32
