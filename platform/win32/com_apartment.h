#pragma once

#include <objbase.h>

namespace platform::win32 {

// COM on this thread, in a single-threaded apartment, for as long as the object lives.
// Every COM object must be released before it goes.
class ComApartment {
public:
    ComApartment() : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialized_) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_;
};

}  // namespace platform::win32
