#!/usr/bin/env bash
# Installation mode on a 1920x1080 screen with nobody at the pointer, as a
# gallery runs it: a tree of one short ring of five words, each the start
# word, which never divides (the tree is complete at once: a speck on a
# large screen), is framed nearer
# until its words cover at least 1% of the screen, its middle on the screen
# where the frame file says it is (--frame-middle),
# and so is the same tree grown again after a regrowth. Without installation
# mode the same ring, the pointer in the middle, stays the speck it is (under
# 1%), which shows that the framing, not the fixture, fills the screen. The
# screen is read as a visitor sees it (import -window root); in installation
# mode the pointer never moves.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
imgstat=$WS_BUILD_DIR/tests/app/imgstat
tsv=$(mktemp)
printf 'definition\tdefinition definition definition definition definition\n' >"$tsv"
dir=$(make_workdir "$tsv")
rm -f "$tsv"
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
size=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')
[ "$size" = 1920x1080 ] || fail "the screen is $size, not 1920x1080 (XRUN_SCREEN)"

# start [OPTION]...: the program full screen on this screen; sets PID, WIN.
start() {
  FRAMES=$dir/frame-count
  rm -f "$FRAMES" "$dir/out.txt"
  ( cd "$dir" && WORDSNAKE_FRAME_FILE=$FRAMES WORDSNAKE_FRAME_MIDDLE=1 exec "$WS_BUILD_DIR/app/wordsnake" "$@" >out.txt 2>err.txt ) &
  PID=$!
  WIN=$(wait_for_window lum) || fail "no window: $(cat "$dir/err.txt")"
  wait_for_size "$WIN" 1920x1080 || fail "the window is $(window_size "$WIN")"
}
# drawn NAME: the screen now, as NAME.ppm; prints the share of its pixels
# drawn (not the cream background), in percent, and the middle of the box of
# what is drawn.
drawn() {
  import -window root -depth 8 "ppm:$dir/$1.ppm" 2>/dev/null || fail "import failed"
  "$imgstat" "$dir/$1.ppm" | tr '=' ' ' | awk '
    { for (i = 1; i <= NF; i++) if ($i == "cream") c = $(i + 1); else if ($i == "box") b = $(i + 1) }
    NR == 1 { w = $1; h = $2 }
    END { split(b, x, ","); printf "%.2f %d %d\n", 100 * (w * h - c) / (w * h), (x[1] + x[3]) / 2, (x[2] + x[4]) / 2 }'
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# near_middle X Y WHAT: the frame file's middle (--frame-middle) lies within
# a tenth of the screen's width of X Y, the middle of the box of what is
# drawn (the ring's words are of many sizes: its box is not centred on it).
near_middle() {
  local mx my
  read -r mx my < <(sed -n 's/^middle\t\([^\t]*\)\t\(.*\)/\1 \2/p' "$FRAMES")
  awk -v a="$mx" -v b="$my" -v x="$1" -v y="$2" 'BEGIN {
    exit !(a ~ /^-?[0-9]+$/ && (a - x) ^ 2 + (b - y) ^ 2 <= (0.1 * 1920) ^ 2) }' ||
    fail "$3: the frame file puts the tree's middle at ${mx:-nothing} ${my:-}, the ring's is at $1 $2"
  echo "$3: the frame file's middle $mx $my, the drawn ring's $1 $2"
}

start
xdotool mousemove 960 540
wait_frames 150
read -r plain _ < <(drawn plain)
end_with_escape "without installation mode"
echo "without installation mode the ring covers $plain% of the screen"
at_least 1 "$plain" && [ "$plain" != 1.00 ] || fail "the ring alone covers $plain%: the fixture is no speck"

start --regrow 0.02
wait_for_line "$dir/out.txt" '^tree complete: ' >/dev/null || fail "the tree never completed"
wait_frames 100
read -r first x y < <(drawn first)
echo "installation mode, the first tree: $first% drawn, its middle at $x $y"
at_least "$first" 1 || fail "the first tree covers $first% of the screen, under 1%"
[ "$x" -gt 240 ] && [ "$x" -lt 1680 ] && [ "$y" -gt 135 ] && [ "$y" -lt 945 ] ||
  fail "the first tree's middle is at $x $y, near or past the edge"
near_middle "$x" "$y" "the first tree"
wait_for_line "$dir/out.txt" '^regrowth 1: ' >/dev/null || fail "no regrowth"
wait_frames 100
read -r again x y < <(drawn again)
echo "after a regrowth: $again% drawn, its middle at $x $y"
at_least "$again" 1 || fail "the tree after a regrowth covers $again%, under 1%"
[ "$x" -gt 240 ] && [ "$x" -lt 1680 ] && [ "$y" -gt 135 ] && [ "$y" -lt 945 ] ||
  fail "the tree's middle after a regrowth is at $x $y, near or past the edge"
kill -0 "$PID" 2>/dev/null || fail "the program ended"
end_with_escape "installation mode"
PID=
echo "app framing e2e: 4 passed, 0 failed"
