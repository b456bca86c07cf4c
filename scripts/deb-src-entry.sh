#!/usr/bin/env bash
# Prints the deb822 deb-src entries that mirror this machine's own Debian package source: each
# enabled `deb` entry (deb822 .sources files, or one-line entries of sources.list and *.list) whose
# suites are the system's release, with its URIs, suites, components and key. A local mirror or
# proxy that the machine reaches Debian through then serves the sources too.
#   scripts/deb-src-entry.sh [ROOT]   ROOT (default /) holds etc/os-release and etc/apt
set -euo pipefail

root=${1:-/}
apt="$root/etc/apt"
codename=$(sed -n 's/^VERSION_CODENAME=["'\'']\{0,1\}\([^"'\'']*\).*/\1/p' "$root/etc/os-release" \
    2>/dev/null || true)
if [ -z "$codename" ]; then
    echo "setup: cannot tell the system's release: no VERSION_CODENAME in $root/etc/os-release" >&2
    exit 1
fi

# Which entries count, and how one is written: shared by the two parsers below.
common='
function suites_match(list,    n, i, s) {
    n = split(list, s, /[ \t]+/)
    for (i = 1; i <= n; i++)
        if (s[i] == codename || index(s[i], codename "-") == 1) return 1
    return 0
}
function emit(uris, suites, components, signed) {
    print "Types: deb-src"
    print "URIs: " uris
    print "Suites: " suites
    print "Components: " (components == "" ? "main" : components)
    if (signed != "") print "Signed-By: " signed
    print ""
}

'

shopt -s nullglob
entries=$(
    for file in "$apt"/sources.list.d/*.sources; do
        awk -v codename="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no" && uris != "" &&
                    suites_match(suites))
                    emit(uris, suites, components, signed)
                types = uris = suites = components = signed = enabled = ""; key = ""
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { if (key != "") append(key, $0); next }
            {
                key = tolower(substr($0, 1, index($0, ":") - 1))
                append(key, substr($0, index($0, ":") + 1))
            }
            END { flush() }
            function append(k, v) {
                gsub(/^[ \t]+|[ \t]+$/, "", v)
                if (k == "types") types = join(types, v)
                else if (k == "uris") uris = join(uris, v)
                else if (k == "suites") suites = join(suites, v)
                else if (k == "components") components = join(components, v)
                else if (k == "signed-by" && v !~ /^-----/) signed = join(signed, v)
                else if (k == "enabled") enabled = v
            }
            function join(a, b) { return a == "" ? b : (b == "" ? a : a " " b) }
            '"$common"'
        ' "$file"
    done
    for file in "$apt"/sources.list "$apt"/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" '
            /^[ \t]*deb[ \t]/ {
                signed = ""; i = 2
                if ($2 ~ /^\[/) {
                    options = ""
                    for (; i <= NF; i++) { options = options " " $i; if ($i ~ /\]$/) break }
                    i++
                    if (match(options, /signed-by=[^] ]+/))
                        signed = substr(options, RSTART + 10, RLENGTH - 10)
                }
                uri = $i; suite = $(i + 1); components = ""
                for (j = i + 2; j <= NF && $j !~ /^#/; j++)
                    components = components (components == "" ? "" : " ") $j
                if (uri != "" && suites_match(suite)) emit(uri, suite, components, signed)
            }
            '"$common"'
        ' "$file"
    done
)

if [ -z "$entries" ]; then
    echo "setup: no Debian package source for $codename is configured in $apt" \
        "(sources.list.d/*.sources or a 'deb' line of sources.list): configure one, then run" \
        "this again" >&2
    exit 1
fi
printf '%s\n' "$entries"
