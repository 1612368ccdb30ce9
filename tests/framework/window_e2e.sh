#!/usr/bin/env bash
# The program's window: full screen, titled "lum", Escape ends it with 0.
# GLUT's own options never reach GLUT: the program reads its command line
# itself and refuses them as it refuses any option it does not know, before
# a window shows.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'kill -9 $pid 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"

"$prog" -geometry 10x10+5+5 -display :4242 -iconic >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] || fail "GLUT's options ended with $status, not 2; stderr: $(cat err.txt)"
[ "$(head -n 1 err.txt)" = "wordsnake: unknown option '-geometry'" ] || fail "stderr: $(cat err.txt)"
[ -z "$(xdotool search --name '^lum$' 2>/dev/null)" ] || fail "a window showed for a usage error"

"$prog" >out.txt 2>err.txt &
pid=$!
id=$(wait_for_window lum) || fail "no window named lum; stderr: $(cat err.txt)"
wait_for_size "$id" 1024x768 || fail "window is $(window_size "$id"), not full screen"
# No window manager runs here (as on a screen set up for an installation):
# the window covers the screen exactly, from its corner.
at() { xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} /Border width/ {b=$NF} END {print w "x" h "+" x "+" y " " b}'; }
for _ in $(seq 50); do [ "$(at)" = "1024x768+0+0 0" ] && break; sleep 0.1; done
[ "$(at)" = "1024x768+0+0 0" ] || fail "without a window manager the window lies at $(at) (size, place, border)"
press Escape
wait_for_exit "$pid" 60; status=$STATUS
[ "$status" = 0 ] || fail "exit status $status after Escape; stderr: $(cat err.txt)"
echo "window e2e: 1 passed, 0 failed"
