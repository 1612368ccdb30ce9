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
# and the first ring, born large, has drawn in. Meanwhile the frame file,
# read as often as the shell can, always holds a whole number, never less
# than the last: a reader never meets a number half written.
last=0
reads=0
until [ "$last" -ge 37 ]; do
  n=
  read -r n <"$FRAMES"
  [[ $n =~ ^[0-9]+$ ]] || fail "the frame file held '$n' after frame $last"
  [ "$n" -ge "$last" ] || fail "the frame count went back from $last to $n"
  last=$n reads=$((reads + 1))
  (( reads % 100 )) || kill -0 "$PID" || fail "the program ended after $last frames"
done
echo "the frame file read $reads times over $last frames"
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
