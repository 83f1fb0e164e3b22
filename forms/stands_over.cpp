/*
 * Picks, by a linear search in the order given, the first other visible window that takes the
 * keyboard, or null when none qualifies.
 */
#include "forms/stands_over.h"

#include <algorithm>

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

}  // namespace forms
