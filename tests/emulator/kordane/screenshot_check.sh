#!/bin/sh
# Runs kordane to write a screenshot and checks that the file is a PNG of the overlay's size.
# usage: screenshot_check.sh FILE kordane ARGS...
file=$1
shift
rm -f "$file"
"$@" || exit 1
head -c 8 "$file" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "$file is not a PNG"; exit 1; }
size=$(od -An -j16 -N8 -tu1 "$file" | tr -s ' ')
[ "$size" = " 0 0 5 0 0 0 3 32" ] || { echo "$file is not 1280x800: $size"; exit 1; }
