#pragma once

namespace forms {

// The keys the engine tells apart; every other key is Other.
enum class Key { Enter, Space, Escape, Other };

}  // namespace forms
