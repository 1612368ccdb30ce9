#!/usr/bin/env bash
# With every word defined the tree grows: more text, and the green and
# yellow-green of words that divided.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
tsv=$(mktemp)
# 26 letters, each defined by 150 letters; "definition" likewise.
awk 'BEGIN {
  split("abcdefghijklmnopqrstuvwxyz", L, "");
  for (t = 0; t <= 26; t++) {
    printf "%s\t", (t == 0 ? "definition" : L[t]);
    for (k = 0; k < 150; k++) printf "%s%s", L[(t * 7 + k * 11) % 26 + 1], (k < 149 ? " " : "\n");
  }
}' >"$tsv"
dir=$(make_workdir "$tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir" "$tsv"' EXIT

start_program "$dir"
xdotool mousemove 512 384
# Zoom out a little so that the rings fit the screen: ten frames' steps.
hold 3 10
wait_frames 37
grab "$dir" screen-0000.tif
# 14 s of the program's pace.
wait_frames 350
grab "$dir" screen-0001.tif

text() { echo $(( $(stat_of "$1" blue) + $(stat_of "$1" green) + $(stat_of "$1" yellowgreen) + $(stat_of "$1" other) )); }
first=$(text "$dir/screen-0000.tif")
later=$(text "$dir/screen-0001.tif")
grown=$(( $(stat_of "$dir/screen-0001.tif" green) + $(stat_of "$dir/screen-0001.tif" yellowgreen) ))
echo "text pixels: first $first, later $later; divided-word pixels later: $grown"
[ "$later" -gt "$first" ] || fail "the tree did not grow"
[ "$grown" -gt 100 ] || fail "no green or yellow-green words"
end_with_escape
echo "app grow e2e: 1 passed, 0 failed"
