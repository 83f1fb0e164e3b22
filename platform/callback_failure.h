#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace platform {

// Where a backend keeps what went wrong inside a platform callback. Nothing may
// propagate out of a window procedure or an event override, so the callback's
// body runs guarded: an exception is kept here, the event loop is asked to end,
// and the backend's Run throws it again once the loop is out of the way. Only the
// first failure counts; what follows it is its consequence.
class CallbackFailure {
public:
    explicit CallbackFailure(std::function<void()> endLoop) : endLoop_(std::move(endLoop)) {}

    // Runs body; returns whether it finished without throwing.
    template <class Body>
    bool Guard(Body&& body) noexcept {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (...) {
            Keep(std::current_exception());
            return false;
        }
    }

    bool Failed() const { return static_cast<bool>(failure_); }

    // Throws the kept failure, if there is one, and forgets it.
    void RethrowIfFailed() {
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

private:
    void Keep(std::exception_ptr failure) noexcept {
        if (failure_) {
            return;
        }
        failure_ = std::move(failure);
        try {
            endLoop_();
        } catch (...) {
            // Ending the loop is best effort; Run reports the first failure anyway.
        }
    }

    std::function<void()> endLoop_;
    std::exception_ptr failure_;
};

}  // namespace platform
