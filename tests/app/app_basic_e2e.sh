#!/usr/bin/env bash
# The program as a user first meets it: the message, the full-screen window,
# the hidden pointer, a grab with "g", none with "G", Escape ending it.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

start_program "$dir"
xdotool mousemove 512 384
# A second and a half of the program's pace: the first draw hid the pointer,
# and the first ring, born large, has drawn in.
wait_frames 37
[ "$("$WS_BUILD_DIR/tests/app/cursor_probe")" = hidden ] || fail "the pointer is visible"

grab "$dir" screen-0000.tif
read -r w h rest <<<"$("$WS_BUILD_DIR/tests/app/imgstat" "$dir/screen-0000.tif")"
[ "$w x $h" = "1024 x 768" ] || fail "grab is $w x $h"
cream=$(stat_of "$dir/screen-0000.tif" cream)
blue=$(stat_of "$dir/screen-0000.tif" blue)
[ "$cream" -gt 500000 ] || fail "background is not cream ($cream cream pixels)"
[ "$blue" -gt 500 ] || fail "no ring-coloured text ($blue blue pixels)"

xdotool key G
settle
[ ! -e "$dir/screen-0001.tif" ] || fail "G made a grab"

end_with_escape
head -c 24 "$dir/out.txt" | grep -qx 'Loading. Please wait...' || fail "stdout: $(head -c 80 "$dir/out.txt")"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "app basic e2e: 1 passed, 0 failed"
