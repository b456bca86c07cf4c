#!/usr/bin/env bash
# scripts/deb-src-entry.sh against fixture roots: the deb-src entry follows whatever source the
# machine is configured with, in either format, and no source at all is a clear error.
#   deb_src_entry_test.sh SCRIPT WORKDIR
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
failed=0

# A fixture root of a bookworm system with an empty apt configuration.
make_root() {
    local root="$work/$1"
    mkdir -p "$root/etc/apt/sources.list.d"
    printf 'ID=debian\nVERSION_CODENAME=bookworm\n' >"$root/etc/os-release"
    echo "$root"
}

check() {
    local name=$1 root=$2 expected=$3 out rc
    out=$("$script" "$root" 2>&1)
    rc=$?
    if [ "$expected" = ERROR ]; then
        if [ $rc -eq 0 ] || ! grep -q "no Debian package source" <<<"$out"; then
            echo "FAIL $name: expected a clear error, got (rc $rc):"; echo "$out"; failed=1
        fi
    elif [ $rc -ne 0 ] || [ "$out" != "$expected" ]; then
        echo "FAIL $name (rc $rc): got"; echo "$out"; echo "expected"; echo "$expected"; failed=1
    fi
}

root=$(make_root deb822)
cat >"$root/etc/apt/sources.list.d/debian.sources" <<'S'
# a comment
Types: deb
URIs: http://mirror.invalid/debian
Suites: bookworm
 bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://disabled.invalid/debian
Suites: bookworm
Components: main
Enabled: no
S
cat >"$root/etc/apt/sources.list.d/other.sources" <<'S'
Types: deb
URIs: http://vendor.invalid/node
Suites: nodistro
Components: main

Types: deb-src
URIs: http://already.invalid/debian
Suites: bookworm
Components: main
S
check deb822 "$root" "Types: deb-src
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"

root=$(make_root one_line)
cat >"$root/etc/apt/sources.list" <<'S'
# deb http://commented.invalid/debian bookworm main
deb [arch=amd64 signed-by=/etc/apt/keyrings/local.gpg] http://proxy.invalid:3142/debian bookworm main
deb-src http://src.invalid/debian bookworm main
deb http://proxy.invalid:3142/security bookworm-security main non-free-firmware
deb http://vendor.invalid/apt stable main
S
check one_line "$root" "Types: deb-src
URIs: http://proxy.invalid:3142/debian
Suites: bookworm
Components: main
Signed-By: /etc/apt/keyrings/local.gpg

Types: deb-src
URIs: http://proxy.invalid:3142/security
Suites: bookworm-security
Components: main non-free-firmware"

root=$(make_root none)
check none "$root" ERROR
root=$(make_root only_other_release)
echo 'deb http://vendor.invalid/apt stable main' >"$root/etc/apt/sources.list"
check only_other_release "$root" ERROR

# setup.sh writes what the machine is configured with, never an address of its own.
if grep -nE '[a-z]+://' "$(dirname "$script")/setup.sh"; then
    echo "FAIL setup.sh names a package source address"; failed=1
fi

[ $failed -eq 0 ] && echo "deb_src_entry: all cases passed"
exit $failed
