/*
 * Keeps a list of pointers to forms it does not own, in the order they were added, and decides
 * when each appears, waits or disappears. Showing a form that can stand alone, or hiding any form,
 * retries the ones left waiting.
 */
#include "forms/window_set.h"

#include <algorithm>

#include "forms/form.h"

namespace forms {

const Form* WindowToStandOver(const Form& window, std::span<const Form* const> windows) {
    if (window.Design().activateOnShow) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(windows, [&](const Form* other) {
        return other != &window && other->Visible() && other->Design().activateOnShow;
    });
    return found != windows.end() ? *found : nullptr;
}

// Tells each form still listed that the set is going, and deletes none.
WindowSet::~WindowSet() {
    for (Form* form : forms_) {
        form->LeaveWindowSet();
    }
}

void WindowSet::Add(Form& form) {
    // Adding a form twice keeps one entry and joins it once.
    if (std::ranges::find(forms_, &form) == forms_.end()) {
        forms_.push_back(&form);
        form.JoinWindowSet(*this);
    }
}

void WindowSet::Remove(const Form& form) {
    std::erase(forms_, &form);
}

const Form* WindowSet::StandOverFor(const Form& form) const {
    const std::vector<const Form*> windows(forms_.begin(), forms_.end());
    return WindowToStandOver(form, windows);
}

void WindowSet::Show(Form& form) {
    if (!form.ShowsOnlyOverAnother()) {
        form.Appear(nullptr);
        ShowWaiting();  // a window they can stand over may have come
        return;
    }
    if (const Form* over = StandOverFor(form)) {
        form.Appear(over);
    } else {
        form.Wait();
    }
}

void WindowSet::Hide(Form& form) {
    // What stands over the window goes first, and waits for the next.
    for (Form* other : forms_) {
        if (other->StandsOver() == &form) {
            other->Disappear();
        }
    }
    form.Disappear();
    // Runs after the form has disappeared, so the search does not pick it again.
    ShowWaiting();
}

void WindowSet::ShowWaiting() {
    for (Form* form : forms_) {
        if (form->Waiting()) {
            // With nothing to stand over, the form stays waiting for a later pass.
            if (const Form* over = StandOverFor(*form)) {
                form->Appear(over);
            }
        }
    }
}

}  // namespace forms
