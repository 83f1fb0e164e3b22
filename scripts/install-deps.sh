# Installs the Debian packages that building and testing need, when any is missing.
# Sourced by ./test, ./run and ./benchmark; call install_deps with the list of packages.

# Packages that building the Linux program and its tests needs; ccache lets the
# presets share what they compile alike.
COUNTDOWN_BUILD_PACKAGES=(
    cmake ninja-build ccache g++ pkg-config libgtest-dev libgmock-dev
    qt6-base-dev libxcb1-dev libxcb-randr0-dev libfontconfig-dev
)

# And what building the Windows program needs besides: the cross compiler.
COUNTDOWN_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)

# Fonts that stand in for the Windows fonts the windows ask for: every package the
# Qt backend's table of stand-ins names outside its comments, one entry a line.
countdown_font_packages() {
    local table
    table="$(dirname "${BASH_SOURCE[0]}")/../platform/linux_desktop/font_stand_ins.h"
    sed -n -e 's#//.*##' -e 's/.*{"[^"]*", *"[^"]*", *"\([^"]*\)"}.*/\1/p' "$table" | sort -u
}
mapfile -t COUNTDOWN_FONT_PACKAGES < <(countdown_font_packages)
if [ ${#COUNTDOWN_FONT_PACKAGES[@]} -eq 0 ]; then
    echo "No font stand-ins found in platform/linux_desktop/font_stand_ins.h" >&2
    return 1
fi

# Making the release packages (dpkg-shlibdeps and the file tool for the .deb's
# dependencies, python3 to take the maker's owner and umask out of them, wixl for
# the Windows installer) and checking them; hardening-check (devscripts) reads
# what hardening the Linux program carries; diffoscope says what differs inside
# two makings that should be the same; msitools reads the installer; the
# desktop's validators and man-db's man and lexgrog check what the install lays
# out (in the release, and in the linux preset's tests).
COUNTDOWN_RELEASE_PACKAGES=(
    dpkg-dev file python3 wixl lintian devscripts diffoscope-minimal msitools
    desktop-file-utils appstream man-db
)

# Running the Windows program on Linux.
COUNTDOWN_WINE_PACKAGES=(wine wine64)

# The end-to-end suite: a private X display, a fake clock, and tools that act and
# look as a user would; xrandr (x11-xserver-utils) to split the display into
# monitors; dbus-x11's dbus-launch, which a program started without a
# session bus must not start, and the daemon for a session bus of the suite's own;
# the accessibility bus and pyatspi, to read the program as a screen reader does;
# Orca, the screen reader people run, speaking through speech-dispatcher and
# espeak-ng; a real window manager (xfwm4), and the Wayland compositors of GNOME
# (mutter) and KDE (kwin) with XWayland and Qt's Wayland platform.
COUNTDOWN_E2E_PACKAGES=(
    xvfb xdotool x11-utils x11-xserver-utils tesseract-ocr faketime icoutils tzdata
    dbus-x11 dbus-daemon dbus-bin at-spi2-core python3-pyatspi
    orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins
    xfwm4 mutter kwin-wayland xwayland qt6-wayland
    python3 python3-pil python3-xlib
)

# The benchmarks (./benchmark): tracing and profiling tools, besides all of the above.
COUNTDOWN_BENCH_PACKAGES=(strace linux-perf valgrind gdb)

install_deps() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q -o DPkg::Lock::Timeout=900
    # Another install may still hold the package database (./test installs what
    # the tests need while it compiles): wait for it rather than fail.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "${missing[@]}"
}
