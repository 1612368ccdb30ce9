#!/usr/bin/env bash
# Installation mode with nobody at the pointer: the first ring shows at once
# in the middle, and the view glides by itself; a pointer move takes over
# without a jump and then moves the view. Without installation mode the
# view stays where the pointer left it.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
# One ring of the start word itself, which never divides: the picture
# changes only by the ring's spin and the view. Installation mode zooms the
# ring to fill the screen, so its glide shows the larger the smaller the
# ring: eight words. Without installation mode the ring of 24 words, whose
# spin moves the middle of what shows least.
ring() { # WORDS: a working directory of a ring of WORDS words
  local tsv
  tsv=$(mktemp)
  printf 'definition\t%s\n' "$(printf 'definition %.0s' $(seq "$1"))" >"$tsv"
  make_workdir "$tsv"
  rm -f "$tsv"
}
dir=$(ring 8)
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

# The ring's spin moves the middle of its words (centre) by some tens of
# pixels; a glide or a jump by hundreds.
shows() { echo $(( 1024 * 768 - $(stat_of "$1" cream) )); }

# shot N: grabs the picture as screen-00NN.tif; SHOT is its path.
shot() {
  local name
  name=$(printf 'screen-%04d.tif' "$1")
  grab "$dir" "$name"
  SHOT=$dir/$name
}

WORDSNAKE_REGROW=30 start_program "$dir"
wait_frames 25
shot 0; start=$SHOT
read -r x y < <(centre "$start")
echo "at frame $(frames): $(shows "$start") pixels of words, centred at $x $y"
[ "$(shows "$start")" -gt 3000 ] || fail "the first ring does not show at once"
[ $(( (x - 512) * (x - 512) + (y - 384) * (y - 384) )) -lt $(( 80 * 80 )) ] ||
  fail "the first ring is not in the middle but at $x $y"
# The glide runs on the clock, along a slow path that turns back now and then:
# the farthest it has taken the view from where it started grows with the
# time it has had, and 25 frames are at least a second of it. So at a grab
# every 25 frames the middle of the words is, at the farthest, 100 px from
# its start by frame 250, however slowly a busy machine draws; the spin alone
# moves it by some tens.
far=0
for i in $(seq 1 10); do
  wait_frames 25
  shot "$i"; last=$SHOT
  d=$(apart "$start" "$last")
  [ "$d" -gt "$far" ] && far=$d
done
echo "with no pointer: the words' middle went as far as $far px from its start by frame $(frames)"
[ "$far" -ge 100 ] || fail "the view does not glide by itself"

# The pointer takes over where the view is, then moves it. A grab holds the
# last frame drawn: each waits for a frame drawn after the move. The pointer
# comes in far from the view, so that a view that jumped to it would show.
xdotool mousemove 300 250
settle
shot 11; taken=$SHOT
jump=$(apart "$last" "$taken")
# On towards the corner, away from where the view is: the view follows the
# move and closes in on the pointer as well, both the same way. (A move
# towards the view would let the two cancel, by as much as the glide had
# taken the view away from the pointer.) A short move keeps the words on
# the screen.
xdotool mousemove 260 210
settle
shot 12; moved=$SHOT
wait_frames 75
shot 13; rested=$SHOT
followed=$(apart "$taken" "$moved")
still=$(apart "$moved" "$rested")
echo "the pointer takes over: the middle moved $jump px, then $followed px with the pointer," \
  "$still px in 75 frames after"
[ "$jump" -le 40 ] || fail "the view jumped by $jump px when the pointer moved"
[ "$followed" -ge 60 ] || fail "the pointer does not move the view"
# A ring this small is framed nearer while nobody is at the pointer (a
# speck on the screen otherwise), which magnifies the spin's movement and
# the pointer's alike: the spin while the pointer rests moves the middle by
# less than a third of what the pointer's move did (a glide going on would
# move it by several times that).
[ $((still * 3)) -le "$followed" ] || fail "the view goes on moving while the pointer rests"
end_with_escape
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# By default the view is the pointer's: still, nothing glides.
rm -rf "$dir"
dir=$(ring 24)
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
