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
wait_frames 37
# A few frames apart the spin alone barely moves the middle of the words; a
# pointer move of 88 by 66 pixels shifts the scene by three times as much
# and turns it.
grab "$dir" screen-0000.tif
settle
grab "$dir" screen-0001.tif
xdotool mousemove 600 450
settle
grab "$dir" screen-0002.tif
spun=$(apart "$dir/screen-0000.tif" "$dir/screen-0001.tif")
moved=$(apart "$dir/screen-0001.tif" "$dir/screen-0002.tif")
echo "the middle of the words: $spun px with the pointer still, $moved px as it moved"
[ "$spun" -le 20 ] || fail "the words moved $spun px with the pointer still"
[ "$moved" -ge 60 ] || fail "moving the pointer moved the words by $moved px only"

xdotool mousemove 512 384
settle
before=$(text_area "$WIN" "$dir/shot.ppm")
larger=$(zoom_until 1 "$WIN" "$dir/shot.ppm" "area > $before * 13 / 10")
smaller=$(zoom_until 3 "$WIN" "$dir/shot.ppm" "area < $larger * 7 / 10")
echo "extent of the text: $before, after zooming in $larger, after zooming out $smaller"
[ "$larger" -gt $((before * 13 / 10)) ] || fail "the left button did not zoom in"
[ "$smaller" -lt $((larger * 7 / 10)) ] || fail "the right button did not zoom out"
end_with_escape
echo "app view e2e: 1 passed, 0 failed"
