#pragma once

#include <QFont>

#include "forms/font.h"

namespace platform::qt {

// Tells Qt which installed families stand in for the ones the windows ask for,
// which are Windows fonts. Where a stand-in is missing too, fontconfig picks one.
void RegisterFontSubstitutes();

QFont ToQFont(const forms::Font& font);

}  // namespace platform::qt
