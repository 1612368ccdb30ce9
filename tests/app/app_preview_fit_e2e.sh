#!/usr/bin/env bash
# Installation mode in a small screen, as xscreensaver's preview of the hack
# (665x373) or a 400x300 window shows it, nobody at the pointer: the first
# ring, from a definition of fifteen words, is framed so that its words lie
# within the screen in its first 40 frames (from its first frame, the ring
# born wider, to when it has drawn in; later the turn of the view swings
# words of it towards the eye and a division grows), not cut at its top and
# bottom. The screen's size is the X server's (XRUN_SCREEN). The seed is
# fixed: with some seeds the view's turn brings a word of the ring towards
# the eye within 40 frames (seed 3: 109 px out at frame 30, gone by frame 40
# at 400x300), which is the turn, not the ring's fit; FIT_SEED tries another.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
tsv=$(mktemp)
printf 'definition\ta concise explanation of the meaning of a word or phrase or symbol, plainly put\n' >"$tsv"
dir=$(make_workdir "$tsv")
rm -f "$tsv"
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
size=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')
width=${size%x*} height=${size#*x}
FRAMES=$dir/frame-count
( cd "$dir" && WORDSNAKE_FRAME_FILE=$FRAMES WORDSNAKE_FRAME_WORDS=1 exec "$WS_BUILD_DIR/app/wordsnake" \
  --regrow 5 --seed "${FIT_SEED:-1}" >out.txt 2>err.txt ) &
PID=$!
WIN=$(wait_for_window lum) || fail "no window: $(cat "$dir/err.txt")"
wait_for_size "$WIN" "$size" || fail "the window is $(window_size "$WIN"), not $size"
# The ring's words (the frame file's boxes, --frame-words; the start word
# at the ring's middle, which the view's turn brings past the eye, left
# out) keep within the screen, but for a few pixels: the glide moves the
# ring's middle a little from the screen's.
slack=6
looks=0 most_out=0
for frame in 10 20 30 40; do
  wait_frame "$frame"
  read -r n out < <(awk -F'\t' -v w="$width" -v h="$height" '
    NR > 1 && NF == 5 && $1 != "definition" { n++; o = -$2; if (-$3 > o) o = -$3
      if ($2 + $4 - w > o) o = $2 + $4 - w; if ($3 + $5 - h > o) o = $3 + $5 - h
      if (o > most) most = o }
    END { printf "%d %d\n", n, most + 0 }' "$FRAMES")
  echo "frame $frame: $n words, the farthest $out px past an edge of $size"
  [ "$n" -ge 10 ] || fail "frame $frame shows $n words of the ring"
  [ "$out" -gt "$most_out" ] && most_out=$out
  looks=$((looks + 1))
done
kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$dir/err.txt")"
end_with_escape "installation mode"
PID=
[ "$most_out" -le "$slack" ] || fail "the first ring's words reach $most_out px past an edge of $size: cut off"
echo "preview fit e2e at $size: the first ring within the screen in $looks looks"
