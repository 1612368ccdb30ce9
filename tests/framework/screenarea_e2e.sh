#!/usr/bin/env bash
# The window on one monitor of two: on a screen of 2048x768 (XRUN_SCREEN),
# WORDSNAKE_GEOMETRY places the window exactly on the area it names, F1 and
# F1 again bring it back there, and without it the window covers the whole
# screen as always; the window's class is "wordsnake" either way. A value
# that names no area of the screen is refused before the window opens.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
passed=0
[ "$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')" = 2048x768 ] ||
  fail "the X screen is not 2048x768 (XRUN_SCREEN)"

# start GEOMETRY: starts the program with WORDSNAKE_GEOMETRY; sets PID, WIN.
start() {
  (cd "$dir" && WORDSNAKE_GEOMETRY=$1 exec "$prog" >out.txt 2>err.txt) &
  PID=$!
  WIN=$(wait_for_window lum) || fail "[$1] no window: $(cat "$dir/err.txt")"
}
# placed: the window's place and size on the screen, as WxH+X+Y.
placed() {
  xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}
# wait_placed WANT: waits for the window to lie at WANT (a minute at most,
# so that a window that never gets there fails rather than hangs).
wait_placed() {
  for _ in $(seq 600); do
    [ "$(placed)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
end() {
  kill -TERM "$PID"
  wait "$PID" 2>/dev/null
  PID=
}

# The area, and the whole screen when it is unset or empty. (GLUT's full
# screen without a window manager lies one pixel off the corner, as it
# always has: only its size is checked.)
for c in 1024x768+1024+0 1024x768+0+0 800x600+1100+100 "=2048x768" "empty=2048x768"; do
  geometry=${c%%=*} want=${c#*=}
  [ "$geometry" = empty ] && geometry=
  start "$geometry"
  if [ -n "$geometry" ]; then
    wait_placed "$want" || fail "[$geometry] the window lies at $(placed), not $want"
  else
    wait_for_size "$WIN" "$want" || fail "[] the window is $(window_size "$WIN"), not $want"
  fi
  xprop -id "$WIN" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "wordsnake", "wordsnake"' ||
    fail "[$geometry] $(xprop -id "$WIN" WM_CLASS)"
  end
  passed=$((passed + 1))
done

# F1 makes a window of it; F1 again gives the area back, not the screen.
start 1024x768+1024+0
wait_placed 1024x768+1024+0 || fail "the window lies at $(placed)"
xdotool mousemove 1500 300 key F1
wait_placed 954x678+35+55 || fail "after F1 the window lies at $(placed)"
xdotool mousemove 300 300 key F1
wait_placed 1024x768+1024+0 || fail "after F1 twice the window lies at $(placed)"
end
passed=$((passed + 1))

# Values that name no area: a message and status 1, and no window.
form="WORDSNAKE_GEOMETRY must be WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0, or be unset for the whole screen"
for c in "1024x768|$form" "1024x768-0+0|$form" "1024x768+0+0 |$form" "0x768+0+0|$form" \
  "40000x768+0+0|$form" "1e3x768+0+0|$form" \
  "1024x768+1025+0|WORDSNAKE_GEOMETRY=1024x768+1025+0 lies outside the screen, which is 2048x768" \
  "2048x769+0+0|WORDSNAKE_GEOMETRY=2048x769+0+0 lies outside the screen, which is 2048x768"; do
  geometry=${c%%|*} want=${c#*|}
  (cd "$dir" && WORDSNAKE_GEOMETRY=$geometry timeout 30 "$prog" >out.txt 2>err.txt)
  status=$?
  [ "$status" = 1 ] || fail "[$geometry] ended with $status"
  [ "$(cat "$dir/err.txt")" = "$want" ] || fail "[$geometry] stderr: $(cat "$dir/err.txt")"
  [ -z "$(xdotool search --name '^lum$' 2>/dev/null)" ] || fail "[$geometry] a window opened"
done
passed=$((passed + 1))
echo "screen area e2e: $passed passed, 0 failed"
