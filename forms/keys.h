#pragma once

namespace forms {

// The keys the engine tells apart; every other key is Other. The keypad's Enter is
// told apart from the main Enter: screen readers take it for a command of their own.
enum class Key { Enter, KeypadEnter, Space, Escape, Other };

}  // namespace forms
