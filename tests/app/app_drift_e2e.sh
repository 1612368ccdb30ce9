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

# centre FILE: the middle of the extent of the words, in window pixels. The
# ring's spin moves it by some tens of pixels; a glide or a jump by hundreds.
centre() { stat_of "$1" box | awk -F, '{ printf "%d %d\n", ($1 + $3) / 2, ($2 + $4) / 2 }'; }
# apart A B: how far apart two centres are, in pixels.
apart() {
  echo "$(centre "$1") $(centre "$2")" |
    awk '{ printf "%d\n", sqrt(($1 - $3) ^ 2 + ($2 - $4) ^ 2) }'
}
shows() { echo $(( 1024 * 768 - $(stat_of "$1" cream) )); }

WORDSNAKE_REGROW=30 start_program "$dir"
sleep 1
grab "$dir" screen-0000.tif
read -r x y < <(centre "$dir/screen-0000.tif")
echo "at 1 s: $(shows "$dir/screen-0000.tif") pixels of words, centred at $x $y"
[ "$(shows "$dir/screen-0000.tif")" -gt 3000 ] || fail "the first ring does not show at once"
[ $(( (x - 512) * (x - 512) + (y - 384) * (y - 384) )) -lt $(( 80 * 80 )) ] ||
  fail "the first ring is not in the middle but at $x $y"
sleep 9
grab "$dir" screen-0001.tif
sleep 5
grab "$dir" screen-0002.tif
moved=$(apart "$dir/screen-0000.tif" "$dir/screen-0001.tif")
moved2=$(apart "$dir/screen-0001.tif" "$dir/screen-0002.tif")
echo "with no pointer: the words' middle moved $moved px by 10 s, then $moved2 px in 5 s"
[ "$moved" -ge 100 ] && [ "$moved2" -ge 30 ] || fail "the view does not glide by itself"

# The pointer takes over where the view is, then moves it. A grab holds the
# last frame drawn: each waits long enough for a frame drawn after the move,
# however slowly a busy machine draws.
xdotool mousemove 100 100
sleep 2
grab "$dir" screen-0003.tif
jump=$(apart "$dir/screen-0002.tif" "$dir/screen-0003.tif")
xdotool mousemove 260 220
sleep 2
grab "$dir" screen-0004.tif
sleep 3
grab "$dir" screen-0005.tif
followed=$(apart "$dir/screen-0003.tif" "$dir/screen-0004.tif")
still=$(apart "$dir/screen-0004.tif" "$dir/screen-0005.tif")
echo "the pointer takes over: the middle moved $jump px, then $followed px with the pointer," \
  "$still px in 3 s after"
[ "$jump" -le 40 ] || fail "the view jumped by $jump px when the pointer moved"
[ "$followed" -ge 60 ] || fail "the pointer does not move the view"
[ "$still" -le 30 ] || fail "the view goes on moving while the pointer rests"
xdotool key Escape
wait_for_exit "$PID" 10; [ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# By default the view is the pointer's: still, nothing glides.
rm -f "$dir"/screen-*
start_program "$dir"
xdotool mousemove 520 380
sleep 1
grab "$dir" screen-0000.tif
sleep 6
grab "$dir" screen-0001.tif
moved=$(apart "$dir/screen-0000.tif" "$dir/screen-0001.tif")
echo "by default: the middle moved $moved px in 6 s"
[ "$moved" -le 30 ] || fail "the view moved by itself without installation mode"
xdotool key Escape
wait_for_exit "$PID" 10; [ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape"
echo "app drift e2e: 3 passed, 0 failed"
