#!/usr/bin/env bash
# Kiosk mode (WORDSNAKE_KIOSK=1): no key or button does anything (no end, no
# grab, no poster, no film, no other window size, no zoom) and the program runs on; the
# X screen saver stays off while it runs and works again once it has ended;
# SIGTERM, SIGINT and Ctrl+Alt+Shift+Q end it with status 0. A value other
# than 1, 0 or none is refused before the window opens.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
probe=$WS_BUILD_DIR/tests/framework/saver_probe
# The first ring never divides (its words are all the start word), so the
# text's extent changes only with a zoom and the ring's spin.
dir=$(make_workdir "$WS_TEST_DATA/app/still.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
passed=0

# start_kiosk: starts the program in kiosk mode in DIR; sets PID, WIN and
# FRAMES.
start_kiosk() {
  rm -f "$dir"/out.txt "$dir"/err.txt
  FRAMES=$dir/frame-count
  (cd "$dir" && WORDSNAKE_KIOSK=1 WORDSNAKE_FRAME_FILE=$FRAMES exec "$prog" >out.txt 2>err.txt) &
  PID=$!
  WIN=$(wait_for_window lum) || fail "no kiosk window: $(cat "$dir/err.txt")"
  wait_for_size "$WIN" 1024x768 || fail "the kiosk window is $(window_size "$WIN")"
}
saver() { "$probe" || fail "saver_probe failed"; }
# quiet_saver_state WANT: the saver's state once the server has seen no input
# for half a second longer than its saver waits (1 s), as the server's own
# clock tells; when WANT is on, a saver that comes late on a busy server is
# waited for (up to half a minute).
quiet_saver_state() {
  local idle state
  xset s reset
  for _ in $(seq 600); do
    idle=$("$probe" idle) || fail "saver_probe failed"
    [ "$idle" -ge 1500 ] && break
    sleep 0.05
  done
  for _ in $(seq 600); do
    state=$(saver)
    [ "$1" != on ] || [ "$state" = on ] && break
    sleep 0.05
  done
  echo "$state"
}

# This server's screen saver comes on after a second without input: the
# probe sees it do so with no program running.
xset s 1 1
[ "$(quiet_saver_state on)" = on ] || fail "the screen saver never came on by itself; the check would prove nothing"

start_kiosk
xdotool mousemove 512 384
wait_frames 37
before=$(text_area "$WIN" "$dir/before.ppm")
for key in Escape g G v p P F1 F11 ctrl+c ctrl+q alt+F4 ctrl+alt+q ctrl+shift+q alt+shift+q; do
  xdotool key "$key"
done
settle
# Each button is held alone, for 37 frames (37 zoom steps were it not a
# kiosk), and the picture taken after it: the left and the right button held
# one after the other would undo each other's zoom.
areas=
for button in 1 3 2 4 5; do
  hold "$button" 37
  area=$(text_area "$WIN" "$dir/after.ppm")
  areas="$areas $area"
  [ "$area" -lt $((before * 13 / 10)) ] && [ "$area" -gt $((before * 7 / 10)) ] ||
    fail "button $button zoomed: the text's area went from $before to $area"
done
echo "area of the text before the keys and buttons: $before, after each button:$areas"
kill -0 "$PID" 2>/dev/null || { wait "$PID"; fail "a key or button ended the kiosk (status $?)"; }
[ "$(window_size "$WIN")" = 1024x768 ] || fail "the window became $(window_size "$WIN")"
made=$(cd "$dir" && ls screen-* poster-* 2>/dev/null)
[ -z "$made" ] || fail "keys made files: $made"
[ -z "$(without_saver_notes "$dir/err.txt")" ] || fail "stderr: $(cat "$dir/err.txt")"
passed=$((passed + 1))

# While the kiosk runs the saver stays off, and the user's settings stay.
[ "$(quiet_saver_state off)" = off ] || fail "the screen saver came on while the kiosk ran"
xset q | grep -q 'timeout:  1 *cycle:  1' || fail "the kiosk changed the saver's settings: $(xset q | grep timeout)"
passed=$((passed + 1))

# end_with HOW SIGNAL-OR-KEYS: ends a running kiosk and checks its ending.
end_with() {
  case $1 in
  signal) kill -"$2" "$PID" ;;
  chord) xdotool mousemove 512 384 key "$2" ;;
  esac
  wait_for_exit "$PID" 60
  PID=
  [ "$STATUS" = 0 ] || fail "$2 ended the kiosk with status $STATUS: $(cat "$dir/err.txt")"
  grep -qx "kiosk mode ended by $3" "$dir/out.txt" || fail "$2: stdout says $(cat "$dir/out.txt")"
  [ "$(quiet_saver_state on)" = on ] || fail "after $2 the screen saver stays off"
  passed=$((passed + 1))
}
end_with signal TERM SIGTERM
start_kiosk
end_with signal INT SIGINT
start_kiosk
settle
end_with chord ctrl+alt+shift+q Ctrl+Alt+Shift+Q

# The display goes away under a kiosk (an X server of its own, ended): the
# program ends at once with status 1, as outside kiosk mode, so that a
# service restarts it, and giving the screen back on the way out does not
# hang or crash on the broken connection.
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$dir/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || fail "no second X server"
rm -f "$FRAMES"
(cd "$dir" && DISPLAY=:$(head -n 1 "$dir/display") WORDSNAKE_KIOSK=1 WORDSNAKE_FRAME_FILE=$FRAMES \
  exec "$prog" >out.txt 2>err.txt) &
PID=$!
wait_frame 5 # drawing, in its main loop
kill "$xvfb"
wait "$xvfb" 2>/dev/null
wait_for_exit "$PID" 60
PID=
[ "$STATUS" = 1 ] || fail "the kiosk ended with $STATUS when its display went away: $(cat "$dir/err.txt")"
passed=$((passed + 1))

# A value that is not 1, 0 or read: a message and status 1, no window.
for value in yes 2 " 1" on true Read reading; do
  (cd "$dir" && WORDSNAKE_KIOSK=$value timeout 30 "$prog" >out.txt 2>err.txt)
  status=$?
  [ "$status" = 1 ] || fail "WORDSNAKE_KIOSK='$value' ended with $status"
  grep -qx 'WORDSNAKE_KIOSK must be 1 (kiosk mode), "read" (kiosk mode in which the words can be read and grown), or 0 or unset (none)' "$dir/err.txt" ||
    fail "WORDSNAKE_KIOSK='$value': $(cat "$dir/err.txt")"
done
passed=$((passed + 1))
echo "kiosk e2e: $passed passed, 0 failed"
