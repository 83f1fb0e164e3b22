#pragma once

#include <span>
#include <vector>

namespace forms {

class Form;

// The window that a window which shows only as part of another stands over (Wayland
// shows a window that never takes the keyboard as a popup of its parent): the first
// of the windows shown now that take the keyboard. None while none shows, or for a
// window that takes the keyboard itself: it then stands on its own.
const Form* WindowToStandOver(const Form& window, std::span<const Form* const> windows);

// The program's windows, in the order they were made, and the one owner of when
// each is on the screen. A window shows when the program shows it, but one that
// its platform shows only over another of the program's windows shows only while
// a window it can stand over shows: until then it waits, unseen; when the window
// it stands over hides, it goes first (the platform would take it away with its
// parent) and comes back over the next window that shows.
class WindowSet {
public:
    WindowSet() = default;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;
    ~WindowSet();

    // The form joins the set, and leaves it when it goes.
    void Add(Form& form);
    void Remove(const Form& form);
    std::span<Form* const> Forms() const { return forms_; }

    // What Form::Show and Form::Hide ask of the set.
    void Show(Form& form);
    void Hide(Form& form);

private:
    // Shows each window that waits for a window to stand over, over one now shown.
    void ShowWaiting();
    const Form* StandOverFor(const Form& form) const;

    std::vector<Form*> forms_;
};

}  // namespace forms
