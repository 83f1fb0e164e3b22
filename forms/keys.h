#pragma once

namespace forms {

// The keys the engine tells apart; every other key is Other. The keypad's Enter is
// told apart from the main Enter: screen readers take it for a command of their own.
enum class Key { Enter, KeypadEnter, Space, Escape, Other };

// Whether a key pressed while the window's native push button holds the keyboard
// focus goes to the window, whose form says what it does (Form::KeyDown): Enter,
// either one, and Escape do, as a dialog's keys do; Space is the button's own, which
// clicks it as the platform's buttons click (Form::ButtonClicked), and so is every
// other key. A backend routes each key by this and decides nothing of its own.
constexpr bool WindowTakesKeyFromItsButton(Key key) {
    return key == Key::Enter || key == Key::KeypadEnter || key == Key::Escape;
}

}  // namespace forms
