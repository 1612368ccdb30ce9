#!/usr/bin/env bash
# Kiosk mode keeps every saver away, and says once which it can't ask. With
# xscreensaver running (as a user who is not root; its timeout one minute)
# and the freedesktop screen saver interface on a session bus: after 90 s
# without input the kiosk is still what the screen shows, xscreensaver never
# blanked, and the desktop's service held the kiosk's inhibition until the
# kiosk ended (SIGTERM, status 0); then, with the kiosk gone, xscreensaver
# does blank, so that the check proves something. Without xscreensaver and
# without a session bus, each is said once.
#   kiosk_savers_e2e.sh PROGRAM   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
chmod 755 "$dir"
PID= saver= service= bus=
trap 'for p in $PID $saver $service $bus; do kill -9 $p 2>/dev/null; done; rm -rf "$dir"' EXIT

start_kiosk() { # ENVIRONMENT...: the kiosk in DIR; sets PID and FRAMES
  rm -f "$dir"/out.txt "$dir"/err.txt
  FRAMES=$dir/frame-count
  (cd "$dir" && exec env "$@" WORDSNAKE_KIOSK=1 WORDSNAKE_FRAME_FILE="$FRAMES" "$prog" >out.txt 2>err.txt) &
  PID=$!
  wait_frame 5
}
end_kiosk() {
  kill -TERM "$PID"
  wait_for_exit "$PID" 10
  [ "$STATUS" = 0 ] || fail "the kiosk ended with $STATUS on SIGTERM: $(cat "$dir/err.txt")"
  PID=
}
said() { grep -c -F "$1" "$dir/err.txt"; }

# Nobody to ask: no xscreensaver-command on PATH, no session bus. Each is
# said once, and the kiosk runs on.
start_kiosk -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR PATH=/nonexistent
wait_frames 25
[ "$(said 'xscreensaver can'"'"'t be asked to stay away: xscreensaver-command is not installed')" = 1 ] ||
  fail "no xscreensaver-command is not said once: $(cat "$dir/err.txt")"
[ "$(said 'org.freedesktop.ScreenSaver) can'"'"'t be asked to stay away: there is no session bus')" = 1 ] ||
  fail "no session bus is not said once: $(cat "$dir/err.txt")"
end_kiosk
echo "passed: what can't be asked is said once"

# A session bus of this test's own, with the desktop's screen saver service.
dbus-daemon --session --address="unix:path=$dir/bus" --nofork --nopidfile 2>/dev/null &
bus=$!
export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/bus
poll_until 10 test -S "$dir/bus" || fail "the session bus did not start"
/usr/bin/python3 "$(dirname "$0")/screensaver_service.py" "$dir/service.log" &
service=$!
wait_for_line "$dir/service.log" '^ready$' 30 >/dev/null || fail "the screen saver service did not start"

# xscreensaver as it runs for a user: not root (it refuses to), a timeout of
# a minute (its shortest), blanking only.
home=$dir/home
mkdir "$home"
printf '%s\n' 'timeout: 0:01:00' 'lock: False' 'fade: False' 'unfade: False' 'mode: blank' \
  'splash: False' >"$home/.xscreensaver"
chown -R nobody:nogroup "$home"
as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -u DBUS_SESSION_BUS_ADDRESS HOME="$home")
"${as_user[@]}" xscreensaver -no-splash >"$dir/xscreensaver.log" 2>&1 &
saver=$!
saver_state() { xscreensaver-command -time 2>/dev/null; }
answers() { saver_state | grep -q 'since'; }
poll_until 10 answers
saver_state | grep -q 'non-blanked since' || fail "xscreensaver does not answer: $(cat "$dir/xscreensaver.log")"
SECONDS=0

# The kiosk as the service runs it: installation mode, the tree in view.
start_kiosk WORDSNAKE_REGROW=2 WORDSNAKE_WANDER=1
wait_for_line "$dir/service.log" '^inhibit wordsnake ' 30 >/dev/null ||
  fail "the kiosk did not inhibit the desktop's screen saver: $(cat "$dir/service.log" "$dir/err.txt")"
# drawn_unblanked FRAME: the kiosk has drawn FRAME, and xscreensaver has not
# blanked it meanwhile (asked at every look).
drawn_unblanked() {
  local state
  state=$(saver_state)
  [[ $state == *non-blanked* ]] || fail "xscreensaver blanked the kiosk after $SECONDS s: $state"
  kill -0 "$PID" 2>/dev/null || fail "the kiosk ended: $(cat "$dir/err.txt")"
  [ "$(frames)" -ge "$1" ]
}
# 90 s without input: the kiosk draws on, a second of frames after another,
# and xscreensaver stays away, asked as the frames come (a blanked kiosk
# draws no more frames).
while [ "$SECONDS" -lt 90 ]; do
  want=$(( $(frames) + 25 ))
  poll_until 90 drawn_unblanked "$want" || fail "the kiosk stopped drawing at frame $(frames)"
done
import -window root -depth 8 "ppm:$dir/screen.ppm" || fail "import failed"
read -r width height cream < <("$WS_BUILD_DIR/tests/app/imgstat" "$dir/screen.ppm" | tr '=' ' ' | awk '{print $1, $2, $4}')
awk -v w="$width" -v h="$height" -v c="$cream" 'BEGIN { exit !(c > w * h / 2 && c < w * h * 0.99) }' ||
  fail "after $SECONDS s the screen is not the kiosk's picture: $cream of $((width * height)) pixels cream"
grep -q "can't be" "$dir/err.txt" && fail "a saver was said to be out of reach: $(cat "$dir/err.txt")"
grep -q '^inhibitors 1$' <(tail -n 1 "$dir/service.log") || fail "the inhibition did not hold: $(cat "$dir/service.log")"
end_kiosk
wait_for_line "$dir/service.log" '^released wordsnake$' 30 >/dev/null ||
  fail "the kiosk's end did not end its inhibition: $(cat "$dir/service.log")"
echo "passed: after $SECONDS s without input the kiosk is still on the screen"

# Without the kiosk the same xscreensaver blanks the screen within its minute.
SECONDS=0
blanked() { [[ $(saver_state) == *" blanked since"* ]]; }
poll_until 100 blanked || fail "xscreensaver never blanked without the kiosk; the check proves nothing"
echo "passed: without the kiosk xscreensaver blanked after $SECONDS s"
