#pragma once

// What a Linux desktop offers and expects, whatever the toolkit a backend uses.
namespace platform::linux_desktop {

// A family installed on Linux that stands in for a Windows family the windows ask
// for, and the Debian package that installs it. A Windows family's stand-ins are
// tried in the order they come here; its first is the one the .deb depends on.
struct FontStandIn {
    const char* family;   // as the windows ask for it
    const char* standIn;  // as fontconfig names it
    const char* package;  // Debian's
};

// The one list of stand-ins. The .deb's dependencies (packaging/), the packages
// the scripts install and the release checks read it from here too, outside
// comments, each entry as three strings in braces on a line of its own.
inline constexpr FontStandIn kFontStandIns[] = {
    {"Arial", "Liberation Sans", "fonts-liberation"},  // the same metrics
    {"Comic Sans MS", "Comic Neue", "fonts-comic-neue"},
    {"MS Sans Serif", "Liberation Sans", "fonts-liberation"},
    {"MS Sans Serif", "DejaVu Sans", "fonts-dejavu-core"},
    {"Glyphenor", "Bebas Neue", "fonts-bebas-neue"},  // a film-poster display face
};

}  // namespace platform::linux_desktop
