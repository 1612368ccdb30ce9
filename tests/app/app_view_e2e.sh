#!/usr/bin/env bash
# The pointer moves and turns the scene; the left button zooms in, the right out.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

start_program "$dir"
xdotool mousemove 512 384
sleep 1.5
grab "$dir" screen-0000.tif
xdotool mousemove 560 420
sleep 0.3
grab "$dir" screen-0001.tif
cmp -s "$dir/screen-0000.tif" "$dir/screen-0001.tif" && fail "moving the pointer changed nothing"
box() { stat_of "$1" box | awk -F, '{ print ($3 - $1) * ($4 - $2) }'; }

xdotool mousemove 512 384
sleep 0.3
grab "$dir" screen-0002.tif
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
sleep 0.3
grab "$dir" screen-0003.tif
# Held four times as long as the zoom in, so that the picture ends well below
# where it started even when frames come slowly (the sanitizer build, a busy
# machine) and the zoomed-in text filled the window.
xdotool mousedown 3; sleep 1.2; xdotool mouseup 3
sleep 0.3
grab "$dir" screen-0004.tif
before=$(box "$dir/screen-0002.tif"); larger=$(box "$dir/screen-0003.tif"); smaller=$(box "$dir/screen-0004.tif")
echo "extent of the text: $before, after zooming in $larger, after zooming out $smaller"
[ "$larger" -gt $(( before * 12 / 10 )) ] || fail "the left button did not zoom in"
[ "$smaller" -lt $(( larger * 8 / 10 )) ] || fail "the right button did not zoom out"
xdotool key Escape
wait_for_exit "$PID" 2; [ "$STATUS" = 0 ] || fail "Escape did not end the program (status $STATUS)"
echo "app view e2e: 1 passed, 0 failed"
