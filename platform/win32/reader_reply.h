#pragma once

#include <windows.h>

namespace platform::win32 {

// A screen reader in another process asks through COM, which answers it from a thread
// of its own after the program's method has returned: the answer leaves a moment after
// the call. An action a reader asked for runs later, from the window's queue, and may
// end the process; ended before the answer left, the reader is told its call failed
// (RPC_S_CALL_FAILED) though the action ran. Nothing tells the program that the answer
// has gone, so an end that a reader's action brings about first gives it time to.
// What COM offers does not say it either: CoUninitialize before the end, which COM's
// documentation has finish the calls still open, left the answer to chance as before
// (12 presses from another process: 0 answered under Wine 8, 3 under Wine 10, against
// 12 of 12 with this wait), as the answer is sent after the call has finished; and the
// reader's references to the objects go when the reader lets go, which a reader that
// waits for the program to end does only after it.
class ReaderReply {
public:
    // While a reader's action runs: an end then waits for the reader's answer.
    class Acting {
    public:
        explicit Acting(ReaderReply& reply) : reply_(reply) { reply_.acting_ = true; }
        ~Acting() { reply_.acting_ = false; }
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;

    private:
        ReaderReply& reply_;
    };

    // Before the process ends: the answer to the reader whose action ends it leaves
    // first. COM's thread needs well under a millisecond for it; the wait allows for
    // a busy machine, and the user, who asked through the reader, hears it speak.
    void BeforeTheEnd() const {
        if (acting_) {
            Sleep(kAnswerTime);
        }
    }

private:
    static constexpr DWORD kAnswerTime = 250;  // milliseconds

    bool acting_ = false;
};

}  // namespace platform::win32
