#include "forms/window_set.h"

#include <algorithm>

namespace forms {

WindowSet::~WindowSet() {
    for (const Life& life : lives_) {
        life.window->JoinedSet(nullptr);
    }
}

void WindowSet::Add(Member& window) {
    if (LifeOf(window) == nullptr) {
        lives_.push_back({&window});
        window.JoinedSet(this);
    }
}

void WindowSet::Remove(const Member& window) {
    std::erase_if(lives_, [&](const Life& life) { return life.window == &window; });
    for (Life& life : lives_) {
        if (life.over == &window) {
            life.over = nullptr;
        }
    }
}

WindowSet::Life* WindowSet::LifeOf(const Member& window) {
    const auto found = std::ranges::find(lives_, &window, &Life::window);
    return found != lives_.end() ? &*found : nullptr;
}

const WindowSet::Life* WindowSet::LifeOf(const Member& window) const {
    const auto found = std::ranges::find(lives_, &window, &Life::window);
    return found != lives_.end() ? &*found : nullptr;
}

bool WindowSet::Visible(const Member& window) const {
    const Life* life = LifeOf(window);
    return life != nullptr && life->visible;
}

bool WindowSet::Waiting(const Member& window) const {
    const Life* life = LifeOf(window);
    return life != nullptr && life->shown && !life->visible;
}

const WindowSet::Member* WindowSet::StandsOver(const Member& window) const {
    const Life* life = LifeOf(window);
    return life != nullptr ? life->over : nullptr;
}

const WindowSet::Member* WindowSet::StandOverFor(const Member& window) const {
    std::vector<const Life*> lives;
    for (const Life& life : lives_) {
        lives.push_back(&life);
    }
    const Life* self = LifeOf(window);
    const Life* over = self != nullptr ? WindowToStandOver<Life>(*self, lives) : nullptr;
    return over != nullptr ? over->window : nullptr;
}

// Each reads the window's life by its place again after calling it: the window's
// platform may report back, and the program show or hide another window, meanwhile.
void WindowSet::Appear(std::size_t life, const Member* over) {
    // On the screen before the platform hears of it, which may report the
    // activation while it shows the window.
    lives_[life].visible = true;
    lives_[life].over = over;
    lives_[life].window->Appear(over);
}

void WindowSet::Disappear(std::size_t life) {
    lives_[life].visible = false;
    lives_[life].over = nullptr;
    lives_[life].window->Disappear();
}

void WindowSet::Show(Member& window) {
    Add(window);
    Life* life = LifeOf(window);
    life->shown = true;
    const auto at = static_cast<std::size_t>(life - lives_.data());
    if (!window.ShowsOnlyOverAnother()) {
        Appear(at, nullptr);
        ShowWaiting();  // a window they can stand over may have come
        return;
    }
    if (const Member* over = StandOverFor(window)) {
        Appear(at, over);
    } else if (life->visible) {
        Disappear(at);  // waits, unseen
    }
}

void WindowSet::Hide(Member& window) {
    Add(window);
    // What stands over the window goes first, and waits for the next.
    for (std::size_t i = 0; i < lives_.size(); ++i) {
        if (lives_[i].over == &window) {
            Disappear(i);
        }
    }
    Life* life = LifeOf(window);
    life->shown = false;
    Disappear(static_cast<std::size_t>(life - lives_.data()));
    ShowWaiting();
}

void WindowSet::ShowWaiting() {
    for (std::size_t i = 0; i < lives_.size(); ++i) {
        if (lives_[i].shown && !lives_[i].visible) {
            if (const Member* over = StandOverFor(*lives_[i].window)) {
                Appear(i, over);
            }
        }
    }
}

}  // namespace forms
