#pragma once

#include "forms/keys.h"

namespace platform::qt {

// A Qt key code as the engine tells keys apart.
forms::Key KeyOf(int qtKey);

}  // namespace platform::qt
