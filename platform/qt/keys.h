#pragma once

#include <Qt>

#include "forms/keys.h"

namespace platform::qt {

// A Qt key code as the engine tells keys apart.
inline forms::Key KeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
            return forms::Key::Enter;
        case Qt::Key_Enter:  // the keypad's
            return forms::Key::KeypadEnter;
        case Qt::Key_Space:
            return forms::Key::Space;
        case Qt::Key_Escape:
            return forms::Key::Escape;
        default:
            return forms::Key::Other;
    }
}

}  // namespace platform::qt
