#!/usr/bin/env bash
# The pointer moves and turns the scene; the left button zooms in, the right
# out. The dictionary's first ring never divides (its words are all the start
# word), so the text's extent changes only with the zoom and the ring's spin.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/still.tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

start_program "$dir"
xdotool mousemove 512 384
sleep 1.5
grab "$dir" screen-0000.tif
xdotool mousemove 560 420
sleep 0.3
grab "$dir" screen-0001.tif
cmp -s "$dir/screen-0000.tif" "$dir/screen-0001.tif" && fail "moving the pointer changed nothing"

xdotool mousemove 512 384
sleep 0.3
before=$(text_area "$WIN" "$dir/shot.ppm")
larger=$(zoom_until 1 "$WIN" "$dir/shot.ppm" "area > $before * 13 / 10")
smaller=$(zoom_until 3 "$WIN" "$dir/shot.ppm" "area < $larger * 7 / 10")
echo "extent of the text: $before, after zooming in $larger, after zooming out $smaller"
[ "$larger" -gt $((before * 13 / 10)) ] || fail "the left button did not zoom in"
[ "$smaller" -lt $((larger * 7 / 10)) ] || fail "the right button did not zoom out"
xdotool key Escape
wait_for_exit "$PID" 2; [ "$STATUS" = 0 ] || fail "Escape did not end the program (status $STATUS)"
echo "app view e2e: 1 passed, 0 failed"
