#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace forms {

// The window that a window which shows only as part of another stands over (Wayland
// shows a window that never takes the keyboard as a popup of its parent): the first,
// in the order given, of the windows on the screen now that take the keyboard. None
// while none shows, or for a window that takes the keyboard itself: it then stands
// on its own. Window: anything that says whether it is Visible() and whether it
// TakesKeyboard().
template <class Window>
const Window* WindowToStandOver(const Window& window, std::span<const Window* const> windows) {
    if (window.TakesKeyboard()) {
        return nullptr;
    }
    for (const Window* other : windows) {
        if (other != &window && other->Visible() && other->TakesKeyboard()) {
            return other;
        }
    }
    return nullptr;
}

// The program's windows, in the order they were made, and the one owner of when
// each is on the screen. A window shows when the program shows it, but one that
// its platform shows only over another of the program's windows shows only while
// a window it can stand over shows: until then it waits, unseen; when the window
// it stands over hides, it goes first (the platform would take it away with its
// parent) and comes back over the next window that shows.
class WindowSet {
public:
    // A window of a set, as the set drives it: the set says when it comes on the
    // screen, over which window, and when it goes, and the window does what that
    // takes of its platform.
    class Member {
    public:
        virtual bool TakesKeyboard() const = 0;
        // Whether its platform shows it only as part of another of the program's
        // windows.
        virtual bool ShowsOnlyOverAnother() const = 0;
        // It is on the screen now, on its own or over that window, as the set says.
        virtual void Appear(const Member* over) = 0;
        // It is off the screen now.
        virtual void Disappear() = 0;
        // It belongs to the set now, or to none, the set being gone.
        virtual void JoinedSet(WindowSet* set) = 0;

    protected:
        ~Member() = default;
    };

    WindowSet() = default;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;
    ~WindowSet();

    // The window joins the set, and leaves it when it goes.
    void Add(Member& window);
    void Remove(const Member& window);

    // The program shows the window, or hides it.
    void Show(Member& window);
    void Hide(Member& window);

    // Whether the window is on the screen, as the user sees it; whether the program
    // shows it but it waits, unseen, for a window to stand over; the window it
    // stands over while its platform shows it only as part of another, none while it
    // stands on its own or is hidden.
    bool Visible(const Member& window) const;
    bool Waiting(const Member& window) const;
    const Member* StandsOver(const Member& window) const;

private:
    // A window's life: shown by the program, on the screen, over which window.
    struct Life {
        Member* window;
        bool shown = false;
        bool visible = false;
        const Member* over = nullptr;
        bool Visible() const { return visible; }
        bool TakesKeyboard() const { return window->TakesKeyboard(); }
    };
    Life* LifeOf(const Member& window);
    const Life* LifeOf(const Member& window) const;
    const Member* StandOverFor(const Member& window) const;
    void Appear(std::size_t life, const Member* over);
    void Disappear(std::size_t life);
    // Shows each window that waits for a window to stand over, over one now shown.
    void ShowWaiting();

    std::vector<Life> lives_;
};

}  // namespace forms
