#!/usr/bin/env bash
# The program in another program's window, as a screensaver hack runs: into
# a window of xev's (--window-id) it draws the tree, makes no window of its
# own, follows the window's size when it changes, hears none of the keys and
# buttons given to the window (Escape, g, a click), and ends at once with
# status 0 on SIGTERM; on the root window (-root) it draws the screen. A
# window that is not there ends the start with status 1 and a line.
#   saverwindow_e2e.sh PROGRAM   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID= xev=
trap 'for p in $PID $xev; do kill -9 $p 2>/dev/null; done; rm -rf "$dir"' EXIT
imgstat=$WS_BUILD_DIR/tests/app/imgstat

# start_hack OPTION...: the program in DIR; sets PID and FRAMES.
start_hack() {
  FRAMES=$dir/frame-count
  rm -f "$FRAMES" "$dir"/out.txt "$dir"/err.txt
  (cd "$dir" && WORDSNAKE_FRAME_FILE=$FRAMES exec "$prog" "$@" >out.txt 2>err.txt) &
  PID=$!
}
# shares WINDOW: the percentage of the window's pixels that are the cream
# background, of those drawn, and the box around the words (window pixels,
# from the top left): "CREAM DRAWN X0,Y0,X1,Y1".
shares() {
  import -window "$1" -depth 8 "ppm:$dir/shot.ppm" || fail "import -window $1 failed"
  "$imgstat" "$dir/shot.ppm" | tr '=' ' ' |
    awk '{ n = $1 * $2; printf "%.1f %.2f %s\n", 100 * $4 / n, 100 * (n - $4) / n, $NF }'
}
# sigterm_ends: SIGTERM ends the program within a second, with status 0.
sigterm_ends() {
  kill -TERM "$PID"
  wait_for_exit "$PID" 1 || fail "SIGTERM did not end it within a second"
  [ "$STATUS" = 0 ] || fail "SIGTERM ended it with status $STATUS: $(cat "$dir/err.txt")"
  PID=
}

# A window of another program's, 400x300, that takes keys and buttons.
xev -geometry 400x300+10+10 -name saver-window >/dev/null 2>&1 &
xev=$!
win=$(wait_for_window saver-window) || fail "no xev window"
wait_for_size "$win" 400x300 || fail "the xev window is $(window_size "$win")"

start_hack --window-id "$(printf '0x%x' "$win")"
wait_frame 25
read -r cream drawn box < <(shares "$win")
echo "in a 400x300 window: $cream% cream, $drawn% drawn, words within $box"
awk -v c="$cream" -v d="$drawn" 'BEGIN { exit !(c > 90 && d >= 1) }' ||
  fail "the window does not show the tree: $cream% cream, $drawn% drawn"
[ -z "$(xdotool search --name '^lum$' 2>/dev/null)" ] || fail "the program made a window of its own"

# The keys and buttons are the window owner's: nothing ends, saves or zooms.
xdotool mousemove --window "$win" 200 150
for key in Escape g p v F1; do xdotool key --window "$win" "$key"; done
xdotool click --window "$win" 1
wait_frames 25
kill -0 "$PID" 2>/dev/null || fail "a key given to the window ended the program"
ls "$dir" | grep -qE '^(screen|poster)-' && fail "a key given to the window saved a file"

# A new size is followed: the whole larger window is the picture.
xdotool windowsize "$win" 640 480
wait_for_size "$win" 640x480 || fail "xev's window did not take 640x480"
# Drawn at the old size, every word would lie in the 400x300 of the lower
# left (GL's viewport), left of x = 400; around the new middle, x = 320, the
# ring reaches beyond. (The box's top left is xev's own small window.) The
# framing settles on the new size within a few of its looks (a fifth of a
# second each): a look every 5 frames, 10 at most.
for look in 1 2 3 4 5 6 7 8 9 10; do
  wait_frames 5
  read -r cream drawn box < <(shares "$win")
  IFS=, read -r _ _ x1 _ <<<"$box"
  awk -v c="$cream" -v d="$drawn" 'BEGIN { exit !(c > 90 && d >= 1) }' && [ "$x1" -gt 400 ] && break
done
echo "resized to 640x480: $cream% cream, $drawn% drawn, words within $box (look $look)"
awk -v c="$cream" -v d="$drawn" 'BEGIN { exit !(c > 90 && d >= 1) }' ||
  fail "after the resize the window is $cream% cream, $drawn% drawn"
[ "$x1" -gt 400 ] || fail "the words lie within the old size's place, $box"
sigterm_ends
echo "passed: another program's window"

# The window taken away while the program draws into it: it ends, with 0.
kill "$xev"
wait "$xev" 2>/dev/null
xev=
xev -geometry 300x200+10+10 -name saver-window-2 >/dev/null 2>&1 &
xev=$!
win=$(wait_for_window saver-window-2) || fail "no second xev window"
start_hack --window-id "$win"
wait_frame 25
kill "$xev"
wait "$xev" 2>/dev/null
xev=
wait_for_exit "$PID" 10 || fail "with its window gone it ran on"
PID=
[ "$STATUS" = 0 ] || fail "with its window gone it ended with $STATUS: $(cat "$dir/err.txt")"
echo "passed: the window taken away: $(cat "$dir/err.txt")"

# On the root window, in the saver's spelling.
start_hack -root
wait_frame 25
read -r cream drawn box < <(shares root)
echo "on the root window: $cream% cream, $drawn% drawn"
awk -v c="$cream" -v d="$drawn" 'BEGIN { exit !(c > 90 && d >= 1) }' ||
  fail "the root window does not show the tree: $cream% cream, $drawn% drawn"
sigterm_ends
echo "passed: the root window"

# SIGTERM at the first moment, while the dictionary loads: status 0 too.
start_hack -root
wait_for_line "$dir/out.txt" '^Loading' 30 >/dev/null || fail "the hack said nothing as it started: $(cat "$dir/err.txt")"
sigterm_ends
echo "passed: SIGTERM as it starts"

# A window that is not there.
start_hack --window-id 0x1fffff0
wait_for_exit "$PID" 30 || fail "with a window that is not there it ran on"
PID=
[ "$STATUS" = 1 ] || fail "a window that is not there ended it with $STATUS"
[ "$(cat "$dir/err.txt")" = "wordsnake: can't draw into the window 0x1fffff0: there is no such window" ] ||
  fail "a window that is not there says: $(cat "$dir/err.txt")"
echo "passed: a window that is not there"
