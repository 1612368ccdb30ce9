#!/usr/bin/env bash
# Installation mode with nobody at the pointer: the first ring shows at once
# in the middle, and the view glides by itself; a pointer move takes over
# without a jump and then moves the view. Without installation mode the
# view stays where the pointer left it.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
# One ring of the start word itself, which never divides: the picture
# changes only by the ring's spin and the view.
tsv=$(mktemp)
printf 'definition\t%s\n' "$(printf 'definition %.0s' $(seq 24))" >"$tsv"
dir=$(make_workdir "$tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir" "$tsv"' EXIT

# The ring's spin moves the middle of its words (centre) by some tens of
# pixels; a glide or a jump by hundreds.
shows() { echo $(( 1024 * 768 - $(stat_of "$1" cream) )); }

# Frames at the program's pace of 25 a second: 25 frames are a second, and
# the glide, which runs on the clock, covers at least as much ground in them
# on a machine that draws more slowly.
WORDSNAKE_REGROW=30 start_program "$dir"
wait_frames 25
grab "$dir" screen-0000.tif
read -r x y < <(centre "$dir/screen-0000.tif")
echo "at frame $(frames): $(shows "$dir/screen-0000.tif") pixels of words, centred at $x $y"
[ "$(shows "$dir/screen-0000.tif")" -gt 3000 ] || fail "the first ring does not show at once"
[ $(( (x - 512) * (x - 512) + (y - 384) * (y - 384) )) -lt $(( 80 * 80 )) ] ||
  fail "the first ring is not in the middle but at $x $y"
wait_frames 225
grab "$dir" screen-0001.tif
wait_frames 125
grab "$dir" screen-0002.tif
moved=$(apart "$dir/screen-0000.tif" "$dir/screen-0001.tif")
moved2=$(apart "$dir/screen-0001.tif" "$dir/screen-0002.tif")
echo "with no pointer: the words' middle moved $moved px in 225 frames, then $moved2 px in 125"
[ "$moved" -ge 100 ] && [ "$moved2" -ge 30 ] || fail "the view does not glide by itself"

# The pointer takes over where the view is, then moves it. A grab holds the
# last frame drawn: each waits for a frame drawn after the move.
xdotool mousemove 100 100
settle
grab "$dir" screen-0003.tif
jump=$(apart "$dir/screen-0002.tif" "$dir/screen-0003.tif")
xdotool mousemove 260 220
settle
grab "$dir" screen-0004.tif
wait_frames 75
grab "$dir" screen-0005.tif
followed=$(apart "$dir/screen-0003.tif" "$dir/screen-0004.tif")
still=$(apart "$dir/screen-0004.tif" "$dir/screen-0005.tif")
echo "the pointer takes over: the middle moved $jump px, then $followed px with the pointer," \
  "$still px in 75 frames after"
[ "$jump" -le 40 ] || fail "the view jumped by $jump px when the pointer moved"
[ "$followed" -ge 60 ] || fail "the pointer does not move the view"
[ "$still" -le 30 ] || fail "the view goes on moving while the pointer rests"
end_with_escape
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# By default the view is the pointer's: still, nothing glides.
rm -f "$dir"/screen-*
start_program "$dir"
xdotool mousemove 520 380
wait_frames 25
grab "$dir" screen-0000.tif
wait_frames 150
grab "$dir" screen-0001.tif
moved=$(apart "$dir/screen-0000.tif" "$dir/screen-0001.tif")
echo "by default: the middle moved $moved px in 150 frames"
[ "$moved" -le 30 ] || fail "the view moved by itself without installation mode"
end_with_escape
echo "app drift e2e: 3 passed, 0 failed"
