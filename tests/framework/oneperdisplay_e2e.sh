#!/usr/bin/env bash
# One wordsnake per screen, or per area of it: a second full-screen start on
# the display where one runs says so and ends with status 0 at once, the
# first drawing on; a start with an area of its own (--monitor, --geometry)
# runs beside it; two starts for the same area do not, two for two monitors
# both run; once the first has ended, the place is free again. Runs on a
# screen of two monitors of 1024x768 side by side (xrandr --setmonitor).
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT
xrandr --setmonitor left 1024/270x768/203+0+0 none >/dev/null &&
  xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null || fail "xrandr --setmonitor failed"
screen=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')

# run NAME [OPTION]...: starts the program in kiosk mode with its frame count
# in NAME.frames and its output in NAME.out and NAME.err; sets PID.
run() {
  local name=$1
  shift
  ( cd "$dir" && WORDSNAKE_FRAME_FILE=$dir/$name.frames exec "$prog" --kiosk "$@" >"$name.out" 2>"$name.err" ) &
  PID=$!
  pids+=("$PID")
}
# drawing NAME PID: the program NAME (PID) draws 25 frames more than it has.
drawing() {
  FRAMES=$dir/$1.frames PID=$2
  wait_frame 1
  wait_frames 25
}
# refused NAME MESSAGE: the last start ended by itself with status 0 and said
# MESSAGE on standard error, and nothing on standard output but the loading.
refused() {
  wait_for_exit "$PID" 60
  [ "$STATUS" = 0 ] || fail "$1: status $STATUS, standard error $(cat "$dir/$1.err")"
  [ "$(cat "$dir/$1.err")" = "$2" ] || fail "$1: standard error says $(cat "$dir/$1.err")"
  [ ! -e "$dir/$1.frames" ] || [ "$(cat "$dir/$1.frames")" = 0 ] || fail "$1: it drew frames"
}

run first; first=$PID
drawing first "$first"
run second
refused second "wordsnake: wordsnake already runs full screen on the display $DISPLAY, screen 0; this one ends"
drawing first "$first"
echo "a second full-screen start ends with 0 and says so: passed"

# Areas of their own: monitor 1 beside the full screen, then monitor 0 too;
# a second start for monitor 1, by number or by its geometry, is refused.
run right --monitor 1; right=$PID
drawing right "$right"
drawing first "$first"
# (The two monitors' windows together cover the full screen's, which GLUT
# then no longer draws: it is not looked at from here on.)
run left --monitor 0; left=$PID
drawing left "$left"
run again --monitor 1
refused again "wordsnake: wordsnake already runs in the area 1024x768+1024+0 on the display $DISPLAY, screen 0; this one ends"
run geometry --geometry 1024x768+1024+0
refused geometry "wordsnake: wordsnake already runs in the area 1024x768+1024+0 on the display $DISPLAY, screen 0; this one ends"
drawing right "$right"
drawing left "$left"
echo "--monitor 1 and --monitor 0 beside a full screen ($screen) all run: passed"

# The place is free once its holder has ended, by SIGTERM or SIGKILL.
kill -TERM "$first"
PID=$first wait_for_exit "$first" 30
[ "$STATUS" = 0 ] || fail "the first ended with $STATUS on SIGTERM"
run third; third=$PID
drawing third "$third"
kill -KILL "$right"
wait "$right" 2>/dev/null
run fourth --monitor 1; fourth=$PID
drawing fourth "$fourth"
for p in "$third" "$left" "$fourth"; do kill -TERM "$p"; PID=$p wait_for_exit "$p" 30; done
echo "the place is free again after its holder ended: passed"
echo "one per display e2e: 3 passed, 0 failed"
