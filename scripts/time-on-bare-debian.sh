#!/usr/bin/env bash
# Times ./test as a new machine runs it: a fresh Debian 12 made from Debian's
# archive (debootstrap, the minimal variant: as bare as a new machine), a clean
# clone of this checkout's HEAD in it, an empty compiler cache, and ./test run
# there as root. Prints ./test's own step times; the whole log is left in
# <root>/work/test.log. Needs root, and about 4 GB under the root folder.
#
#   scripts/time-on-bare-debian.sh [root folder] [revision]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh

root=${1:-/var/tmp/countdown-bare}
revision=${2:-HEAD}
mirror=http://deb.debian.org/debian

install_deps debootstrap git
if [ -e "$root" ]; then
    echo "$root exists: give a new folder, or remove it first" >&2
    exit 1
fi

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
mount_into() {  # mount_into TARGET MOUNT-ARGUMENTS...
    local target=$root/$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

started=$SECONDS
debootstrap --variant=minbase --include=ca-certificates,git bookworm "$root" "$mirror" >/dev/null
echo "made a bare Debian 12 in $((SECONDS - started)) s"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The same suites as this machine (with the updates and security fixes), once.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
    rm -f "$root/etc/apt/sources.list"
fi

mount_into proc -t proc proc
mount_into sys -t sysfs sys
mount_into dev --bind /dev
mount_into dev/pts --bind /dev/pts
mount_into dev/shm -t tmpfs -o mode=1777 shm
# /tmp stays on the disk, as on Debian 12 (the packages made twice there differ
# from the first on a tmpfs: their file order and Installed-Size follow the file
# system).
mount_into run -t tmpfs -o mode=755 run

git clone -q --no-hardlinks . "$root/work/countdown"
git -C "$root/work/countdown" checkout -q "$revision"

chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /work/countdown && ./test' >"$root/work/test.log" 2>&1 || {
    tail -n 40 "$root/work/test.log" >&2
    exit 1
}
# ./test ends with its table of steps.
tail -n 12 "$root/work/test.log"
