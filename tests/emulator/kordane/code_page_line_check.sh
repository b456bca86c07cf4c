#!/bin/sh
# Pipes kordane a line in a console code page rather than UTF-8, as a console program or a
# file saved by an editor on Windows sends it, then a line that must still run:
#   code_page_line_check.sh OUTPUT KORDANE [ARGUMENTS...]
# Passes when kordane ends normally, prints an error naming the file, runs the next line, and
# prints nothing but UTF-8. The code page the line is read in is the console's, so the check
# holds whichever letter 0xFC makes there.
output=$1
shift
printf 'exec "C:\\K\374che\\a.cfg"\nhelp quit\nquit\n' | "$@" >"$output" 2>&1
status=$?
fail() {
    echo "$1" >&2
    cat "$output" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "expected exit status 0, got $status"
grep -q '^error: .*C:\\K.*che\\a\.cfg' "$output" || fail "no error line naming the file"
grep -q '^usage: quit' "$output" || fail "the line after it did not run"
iconv -f UTF-8 -t UTF-8 "$output" >/dev/null 2>&1 || fail "what was printed is not UTF-8"
