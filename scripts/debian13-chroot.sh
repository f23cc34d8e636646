#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian 13 (trixie) chroot that scripts/test-debian13.sh and scripts/web.sh
# share, made with debootstrap from the Debian archive that this machine's apt
# uses. Sourced, as root, by a script that has defined say and die and set
# chroot_user to its name; on return the chroot is current and mounted, and
# in_chroot runs a command in it. The mounts go when the script exits.
#
# The chroot is kept in $PSYTEST_CHROOT (default /var/cache/psytest/debian13)
# and reused, upgraded, while it is current: made for the same package lists and
# archive, less than a week ago. Otherwise it is made again.
# Environment: PSYTEST_MIRROR  the Debian archive to use (default: read from apt's sources)

readonly SUITE=trixie MAX_AGE_DAYS=7
root=${PSYTEST_CHROOT:-/var/cache/psytest/debian13}

if ((EUID != 0)); then
    die "this needs root (it runs debootstrap and mounts /proc, /sys and /dev into a chroot);" \
        "run it as root, e.g. sudo $0"
fi

bash scripts/install-packages.sh "$chroot_user" debootstrap debian-archive-keyring
arch=$(dpkg --print-architecture)
host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# Every "deb" entry of apt's sources as "URI SUITE" lines, from both the one-line
# format (*.list) and the deb822 format (*.sources); apt reads no other files.
apt_sources() {
    local dir=/etc/apt/sources.list.d
    local lists=() sources=()
    [[ -f /etc/apt/sources.list ]] && lists+=(/etc/apt/sources.list)
    for file in "$dir"/*.list; do [[ -f "$file" ]] && lists+=("$file"); done
    for file in "$dir"/*.sources; do [[ -f "$file" ]] && sources+=("$file"); done
    if ((${#lists[@]} > 0)); then
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "${lists[@]}" | awk '$1 == "deb" { print $2, $3 }'
    fi
    if ((${#sources[@]} > 0)); then
        # A stanza ends at a blank line; "Enabled: no" turns it off.
        awk 'function flush() {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                     n = split(uris, u, " "); m = split(suites, s, " ")
                     for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
                 }
                 types = uris = suites = enabled = ""
             }
             FNR == 1 { flush() }
             /^[ \t]*#/ { next }
             /^[ \t]*$/ { flush(); next }
             /^[A-Za-z-]+:/ {
                 field = tolower($1); sub(/^[^:]*:[ \t]*/, "")
                 if (field == "types:") types = $0
                 else if (field == "uris:") uris = $0
                 else if (field == "suites:") suites = $0
                 else if (field == "enabled:") enabled = tolower($0)
             }
             END { flush() }' "${sources[@]}"
    fi
}

# The archive for trixie itself and, where apt has them, its updates and security
# suites: the host's own suites with the host's codename replaced.
entries=()
if [[ -n "${PSYTEST_MIRROR:-}" ]]; then
    entries=("${PSYTEST_MIRROR%/} $SUITE")
else
    while read -r uri suite; do
        [[ "$uri" == http://* || "$uri" == https://* ]] || continue
        case $suite in
        "$host_codename" | "$SUITE") entries+=("${uri%/} $SUITE") ;;
        "$host_codename"-updates | "$SUITE"-updates) entries+=("${uri%/} $SUITE-updates") ;;
        "$host_codename"-security | "$SUITE"-security) entries+=("${uri%/} $SUITE-security") ;;
        esac
    done < <(apt_sources)
fi
mirror=
for entry in "${entries[@]}"; do
    if [[ "${entry#* }" == "$SUITE" ]]; then
        mirror=${entry% *}
        break
    fi
done
if [[ -z "$mirror" ]]; then
    die "found no Debian archive for suite '${host_codename:-?}' in /etc/apt/sources.list or" \
        "/etc/apt/sources.list.d/*.{list,sources}; name one with PSYTEST_MIRROR=http://..."
fi
readarray -t entries < <(printf '%s\n' "${entries[@]}" | awk '!seen[$0]++')

# What makes a chroot current, besides its age.
# The Debian column of the project's needs.
packages="$(sed 's/#.*//' scripts/packages.txt scripts/packages-ci.txt | awk -F '|' 'NF > 1 { print $2 }' |
    tr -s ' \t\n' ' ')"
stamp_text=$(printf 'suite: %s\narch: %s\nsources: %s\npackages: %s\n' \
    "$SUITE" "$arch" "$(printf '%s, ' "${entries[@]}")" "$packages")

mkdir -p "$(dirname "$root")"
root=$(realpath -m "$root")
exec 9>"$root.lock"
flock -w 3600 9 || die "another run holds $root.lock"

mounted=()
kill_chroot_processes() {
    local pids=() pid
    for pid in /proc/[0-9]*; do
        [[ "$(readlink "$pid/root" 2>/dev/null)" == "$root" ]] && pids+=("${pid#/proc/}")
    done
    ((${#pids[@]} > 0)) || return 0
    say "ending processes left in the chroot: ${pids[*]}"
    kill "${pids[@]}" 2>/dev/null || true
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null || true
}
unmount_all() {
    kill_chroot_processes
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || {
            echo "$chroot_user: ${mounted[i]} is busy; detaching it lazily" >&2
            umount -l "${mounted[i]}" || echo "$chroot_user: could not unmount ${mounted[i]}" >&2
        }
    done
    mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Nothing of the host may be mounted in a chroot that is about to be deleted.
mounts_under() { awk -v dir="$1/" 'index($5, dir) == 1 { print $5 }' /proc/self/mountinfo; }

# proc, sys, dev and dev/pts as the host's, private so that nothing mounted
# inside reaches the host; fresh tmpfs for dev/shm and run.
mount_all() {
    [[ -z "$(mounts_under "$root")" ]] ||
        die "something is mounted in $root already (an earlier run still going?): $(mounts_under "$root" | tr '\n' ' ')"
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
    mount --bind /dev "$root/dev" && mounted+=("$root/dev")
    mount --make-private "$root/dev"
    mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
    mount --make-private "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
    mount -t tmpfs -o mode=755,nosuid,nodev tmpfs "$root/run" && mounted+=("$root/run")
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

# In the background, so that a signal reaches the traps at once rather than when
# the command ends; the EXIT trap ends what is left in the chroot.
in_chroot() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@" &
    wait $!
}

current=
if [[ -f "$root/.psytest-stamp" ]]; then
    made=$(sed -n 's/^made: //p' "$root/.psytest-stamp")
    age_days=$((($(date +%s) - $(date -d "${made:-1970-01-01}" +%s)) / 86400))
    if [[ "$(grep -v '^made: ' "$root/.psytest-stamp")" == "$stamp_text" ]] && ((age_days < MAX_AGE_DAYS)); then
        current=1
    fi
fi

if [[ -n "$current" ]]; then
    say "reusing the chroot in $root (made $made), upgrading it"
    mount_all
    in_chroot apt-get update -q
    in_chroot apt-get -y -q upgrade
else
    if [[ -e "$root" ]]; then
        say "the chroot in $root is out of date; making it again"
        [[ -z "$(mounts_under "$root")" ]] || die "something is mounted in $root; not deleting it"
        rm -rf --one-file-system "$root"
    fi
    say "making a Debian 13 ($SUITE, $arch) chroot in $root from $mirror"
    # An interrupted debootstrap can leave its own mounts behind.
    [[ -z "$(mounts_under "$root.new")" ]] || die "something is mounted in $root.new; unmount it first"
    rm -rf --one-file-system "$root.new"
    if ! debootstrap --variant=minbase --arch="$arch" --components=main "$SUITE" "$root.new" "$mirror"; then
        [[ -f "$root.new/debootstrap/debootstrap.log" ]] && tail -n 30 "$root.new/debootstrap/debootstrap.log" >&2
        die "debootstrap failed: does $mirror serve $SUITE for $arch?"
    fi
    mv "$root.new" "$root"
    rm -f "$root/etc/apt/sources.list"
    for entry in "${entries[@]}"; do
        printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n\n' "${entry% *}" "${entry#* }"
    done >"$root/etc/apt/sources.list.d/debian.sources"
    # Packages installed in the chroot must not start their services.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    mount_all
    in_chroot apt-get update -q
    in_chroot apt-get -y -q upgrade
fi
# shellcheck disable=SC2086 # one word per package
in_chroot apt-get -y -q install $packages
if [[ -z "$current" ]]; then
    { printf '%s\n' "$stamp_text"; echo "made: $(date -u +%Y-%m-%d)"; } >"$root/.psytest-stamp"
fi


# Binds a folder of the host into the chroot (made on both sides), for as long
# as the chroot is mounted.
chroot_bind() {
    local host=$1 inside=$root$2
    mkdir -p "$host" "$inside"
    mount --bind "$host" "$inside" && mounted+=("$inside")
    mount --make-private "$inside"
}

# The tree copied afresh into the chroot's $1 (scripts/copy-tree.sh).
# shellcheck source=scripts/copy-tree.sh
source scripts/copy-tree.sh
chroot_copy_tree() {
    local src=$1
    rm -rf --one-file-system "${root:?}$src"
    copy_tree "$root$src"
}
