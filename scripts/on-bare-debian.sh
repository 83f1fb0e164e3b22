#!/usr/bin/env bash
# Runs ./test as a new machine runs it: in a Debian 12 or 13 made from Debian's
# archive (debootstrap's minimal variant: as bare as a new machine), with /tmp
# mounted as that release mounts it, a clean clone of this checkout's revision
# and an empty compiler cache, as root. Or installs a release .deb into a bare
# Debian the way a user does (apt install ./file.deb) and starts the program.
#
#   scripts/on-bare-debian.sh [--fresh] [--cpus LIST] RELEASE [REVISION]
#   scripts/on-bare-debian.sh --install-deb FILE RELEASE
#
# RELEASE is 12 or 13. The bare Debian is made once and kept under /var/tmp
# (countdown-debian-RELEASE-bare, never changed after). ./test runs in a copy of
# it that is kept too (countdown-debian-RELEASE), so that what ./test installed
# there stays for the next run; the clone, the compiler cache and /root are new
# each time. --fresh runs ./test in a new copy, removed afterwards: a new
# machine's run. --cpus pins the run to those processors (taskset's list: 0,1). The log is
# written as the run goes, to the screen and to <copy>/work/test.log.
#
# Whatever way the run ends (a failure, Ctrl-C, a kill), nothing it started
# goes on, nothing stays mounted, and an install under way finishes first, so
# the copy's package database is whole. A run that was killed outright is
# tidied up by the next one. Needs root, and about 6 GB under /var/tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh

fresh=0 cpus= deb=
while [ $# -gt 0 ]; do
    case "$1" in
        --fresh) fresh=1 ;;
        --cpus) cpus=$2; shift ;;
        --install-deb) deb=$(realpath "$2"); shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
    shift
done
release=${1:?give the release: 12 or 13}
revision=${2:-HEAD}
case "$release" in
    12) codename=bookworm ;;
    13) codename=trixie ;;
    *) echo "release $release: only 12 and 13" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot, mount)" >&2; exit 1; }

install_deps debootstrap git util-linux >/dev/null

# Debian's archive and its security archive, as this machine's apt sources name
# them (deb822 or one-line form).
archive_from_sources() {  # archive_from_sources security|main
    local want=$1
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk -v want="$want" '
        function take() {
            if (uris != "" && suites != "" && (want == "security") == (suites ~ /-security/))
                { print uris; found = 1; exit }
            uris = ""; suites = ""
        }
        /^[ \t]*$/ { take(); next }
        /^URIs:/ { uris = $2 }
        /^Suites:/ { suites = $0 }
        END { if (!found) take() }'
    sed -n -e 's/#.*//' -e '/^deb /p' /etc/apt/sources.list 2>/dev/null | awk -v want="$want" '
        ($3 ~ /-security/) == (want == "security") { print $2 }'
}
mirror=$(archive_from_sources main | grep -v -e security -e '^$' | head -n 1 || true)
security=$(archive_from_sources security | head -n 1 || true)
if [ -z "$mirror" ]; then
    echo "no Debian archive in this machine's apt sources" >&2
    exit 1
fi
security=${security:-${mirror%/debian}/debian-security}

cache=/var/tmp
bare=$cache/countdown-debian-$release-bare
exec 9>"$bare.lock"

# Mounts and processes of one copy.
mounted_under() {  # every mount point inside ROOT, innermost first
    awk -v root="$1/" 'index($2 "/", root) == 1 { print $2 }' /proc/self/mounts | sort -r
}
processes_in() {  # every process whose root is ROOT
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [ "$(readlink "$link" 2>/dev/null)" = "$1" ] && echo "$pid"
    done
    return 0
}
installer_family() {  # the apt and dpkg processes in ROOT and all their children
    local pid parents children
    parents=$(for pid in $(processes_in "$1"); do
        case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
            apt-get | apt | dpkg | dpkg-deb) echo "$pid" ;;
        esac
    done)
    while [ -n "$parents" ]; do
        echo "$parents"
        children=$(for pid in $parents; do
            cat "/proc/$pid/task/"*/children 2>/dev/null
        done)
        parents=$(echo $children)
    done
}
stop_everything_in() {  # stop_everything_in ROOT: what installs finishes first
    local root=$1 pid keep tries
    for tries in $(seq 1 900); do
        keep=" $(installer_family "$root" | tr '\n' ' ') "
        local others=()
        for pid in $(processes_in "$root"); do
            [[ "$keep" == *" $pid "* ]] || others+=("$pid")
        done
        [ ${#others[@]} -gt 0 ] && kill -KILL "${others[@]}" 2>/dev/null
        [ "$keep" = "  " ] && [ ${#others[@]} -eq 0 ] && break
        [ "$tries" -eq 1 ] && [ "$keep" != "  " ] && echo "waiting for the install under way to finish" >&2
        sleep 1
    done
    for pid in $(processes_in "$root"); do kill -KILL "$pid" 2>/dev/null || true; done
}
unmount_all_in() {
    local target
    for target in $(mounted_under "$1"); do
        umount "$target" 2>/dev/null || umount -l "$target"
    done
}
mount_into() {  # mount_into ROOT TARGET MOUNT-ARGUMENTS...
    local target=$1/$2
    shift 2
    mkdir -p "$target"
    mount "$@" "$target"
}
mount_system() {  # what a running Debian has mounted, as RELEASE mounts it
    local root=$1
    mount_into "$root" proc -t proc proc
    mount_into "$root" sys -t sysfs sys
    mount_into "$root" dev --bind /dev
    mount_into "$root" dev/pts --bind /dev/pts
    mount_into "$root" dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
    mount_into "$root" run -t tmpfs -o mode=755,nosuid,nodev run
    # Debian 13 mounts /tmp as a tmpfs; Debian 12 keeps it on the disk.
    if [ "$release" -ge 13 ]; then
        mount_into "$root" tmp -t tmpfs -o mode=1777,nosuid,nodev tmp
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}
repair_packages_in() {  # a run killed outright may have cut an install short
    local root=$1
    if [ -n "$(chroot "$root" dpkg --audit 2>/dev/null)" ]; then
        echo "finishing the install an earlier run left unfinished in $root" >&2
        chroot "$root" env DEBIAN_FRONTEND=noninteractive dpkg --configure -a
        chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -f -y -q
    fi
}
tidy() {  # tidy ROOT: nothing running in it, nothing mounted in it
    stop_everything_in "$1"
    unmount_all_in "$1"
}

make_bare() {
    [ -e "$bare/etc/debian_version" ] && return 0
    local part=$bare.part started=$SECONDS
    unmount_all_in "$part"
    rm -rf "$part"
    echo "making a bare Debian $release ($codename) from $mirror"
    debootstrap --variant=minbase --include=ca-certificates,git "$codename" "$part" "$mirror" \
        >"$bare.log" 2>&1 || { tail -n 20 "$bare.log" >&2; exit 1; }
    rm -f "$part/etc/apt/sources.list"
    cat >"$part/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    mv "$part" "$bare"
    echo "made it in $((SECONDS - started)) s"
}
flock 9
make_bare
flock -u 9

copy=
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    if [ -n "$copy" ] && [ -d "$copy" ]; then
        tidy "$copy"
        if [ -z "$(mounted_under "$copy")" ]; then
            repair_packages_in "$copy" || status=1
        fi
        if [ "$fresh" -eq 1 ] && [ -z "$(mounted_under "$copy")" ]; then
            rm -rf "$copy"
        fi
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_in() {  # start_in ROOT COMMAND: as root, with only what a login gives
    local root=$1
    shift
    local pin=()
    [ -n "$cpus" ] && pin=(taskset -c "$cpus")
    # Processes of its own, as on a machine of its own: what looks for a process
    # by name in there (Orca, which will not start beside another Orca of the
    # same user) sees none of this machine's, nor of another run's.
    "${pin[@]}" unshare --pid --fork --mount --mount-proc="$root/proc" \
        chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI=true LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

if [ -n "$deb" ]; then
    # A user's install: apt resolves the package's dependencies from the archive.
    copy=$(mktemp -d "$cache/countdown-debian-$release-install.XXXXXX")
    fresh=1
    cp -a "$bare/." "$copy/"
    mount_system "$copy"
    cp "$deb" "$copy/root/"
    start_in "$copy" bash -euo pipefail -c '
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q >/dev/null
        apt-get install -y -q "/root/$1" >/tmp/install.log 2>&1 || { cat /tmp/install.log; exit 1; }
        echo "installed $(dpkg-query -W -f="\${Package} \${Version}" countdown) with $(grep -c "^Setting up" /tmp/install.log) packages"
        # What the check needs to look at the window, after the user'"'"'s install.
        apt-get install -y -q --no-install-recommends xvfb x11-utils >/dev/null
        Xvfb :7 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
        for i in $(seq 50); do [ -e /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
        DISPLAY=:7 countdown 2>/tmp/countdown.err &
        program=$!
        for i in $(seq 100); do
            DISPLAY=:7 xwininfo -root -tree | grep -q "\"Velmora: The Ombrelith Countdown\"" && break
            kill -0 $program 2>/dev/null || break
            sleep 0.1
        done
        if ! DISPLAY=:7 xwininfo -root -tree | grep -q "\"Velmora: The Ombrelith Countdown\""; then
            echo "FAIL: no window \"Velmora: The Ombrelith Countdown\""; cat /tmp/countdown.err; exit 1
        fi
        kill -0 $program || { echo "FAIL: the program ended"; exit 1; }
        if [ -s /tmp/countdown.err ]; then
            echo "FAIL: the program wrote:"; cat /tmp/countdown.err; exit 1
        fi
        echo "started: its main window is on the screen, and it wrote nothing"
    ' check "$(basename "$deb")" &
    wait $!
    echo "installing $(basename "$deb") on a bare Debian $release: passed"
    exit 0
fi

if [ "$fresh" -eq 1 ]; then
    copy=$(mktemp -d "$cache/countdown-debian-$release-fresh.XXXXXX")
else
    copy=$cache/countdown-debian-$release
    exec 8>"$copy.lock"
    flock -n 8 || { echo "another run uses $copy" >&2; exit 1; }
fi
tidy "$copy"
if [ ! -e "$copy/etc/debian_version" ]; then
    rm -rf "$copy"
    mkdir -p "$copy"
    cp -a "$bare/." "$copy/"
fi
repair_packages_in "$copy"
mount_system "$copy"
# Nobody's home but a new machine's, and an empty compiler cache.
rm -rf "$copy/root" "$copy/work"
cp -a "$bare/root" "$copy/root"
mkdir -p "$copy/work"
git clone -q --no-hardlinks . "$copy/work/countdown"
git -C "$copy/work/countdown" checkout -q "$revision"

echo "./test on Debian $release ($(cat "$copy/etc/debian_version")) in $copy"
# In the background, so that a signal reaches the trap at once, not after ./test.
start_in "$copy" bash -c 'cd /work/countdown && ./test' > >(tee "$copy/work/test.log") 2>&1 &
wait $!
