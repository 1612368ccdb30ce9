#!/usr/bin/env bash
# A window manager's close (a close button, Alt+F4: WM_DELETE_WINDOW, sent
# here as a window manager sends it): kiosk mode refuses it, says so once for
# each, and goes on drawing in the same window, several closes in a row too;
# SIGTERM still ends it with 0. Outside kiosk mode the close ends the program
# with status 0 and nothing on standard error.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
close=$WS_BUILD_DIR/tests/framework/wm_close
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

start_program "$dir" --kiosk
wait_frames 25
"$close" "$WIN" || fail "wm_close could not send the close"
wait_for_line "$dir/out.txt" "^kiosk mode refused the window manager's close$" >/dev/null ||
  fail "kiosk: the close was not refused: $(cat "$dir/out.txt" "$dir/err.txt")"
wait_frames 50 # it keeps drawing
for _ in 1 2 3; do "$close" "$WIN" || fail "wm_close could not send the close"; done
wait_frames 50
kill -0 "$PID" 2>/dev/null || { wait "$PID"; fail "kiosk: the close ended it (status $?)"; }
[ "$(xdotool search --onlyvisible --name '^lum$' | head -n 1)" = "$WIN" ] ||
  fail "kiosk: the window is not the one it had"
said=$(grep -c "^kiosk mode refused the window manager's close$" "$dir/out.txt")
[ "$said" -ge 2 ] && [ "$said" -le 4 ] || fail "kiosk: four closes were said $said times"
[ -z "$(without_saver_notes "$dir/err.txt")" ] || fail "kiosk: standard error says $(cat "$dir/err.txt")"
kill -TERM "$PID"
wait_for_exit "$PID" 30
[ "$STATUS" = 0 ] || fail "kiosk: status $STATUS on SIGTERM after the closes"
echo "kiosk refuses the close ($said lines for 4 closes): passed"

start_program "$dir"
wait_frames 25
"$close" "$WIN" || fail "wm_close could not send the close"
wait_for_exit "$PID" 30
[ "$STATUS" = 0 ] || fail "plain window: status $STATUS after the close"
[ ! -s "$dir/err.txt" ] || fail "plain window: standard error says $(cat "$dir/err.txt")"
PID=
echo "a plain window closes with status 0: passed"
echo "wm close e2e: 2 passed, 0 failed"
