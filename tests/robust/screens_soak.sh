#!/usr/bin/env bash
# The installation's screen over a long run: the program as the service runs
# it (kiosk mode, regrowth, wander), nobody at the pointer, and a picture of
# the screen every SCREENS_EVERY seconds for SCREENS_MINUTES minutes. After
# the first SCREENS_SETTLE seconds no picture may have less than
# SCREENS_LEAST percent of its pixels drawn (not the cream background): the
# screen never stands empty, not even after a regrowth. The run goes on past
# SCREENS_MINUTES until SCREENS_REGROWTHS new trees have grown (at most
# SCREENS_MAX_MINUTES), and fails with fewer. The screen's size is the X
# server's (tests/xrun.sh: XRUN_SCREEN). Prints each picture's share, the
# least after each regrowth, the program's processor share and resident
# memory, and a summary; the figures also go to SCREENS_LOG.
#   screens_soak.sh PROGRAM DATA_DIR IMGSTAT   (with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1 data=$2 imgstat=$3
minutes=${SCREENS_MINUTES:-10}
every=${SCREENS_EVERY:-5}
settle=${SCREENS_SETTLE:-10}
least=${SCREENS_LEAST:-1}
regrow=${SCREENS_REGROW:-1}
regrowths_wanted=${SCREENS_REGROWTHS:-4}
max_minutes=${SCREENS_MAX_MINUTES:-60}
log=${SCREENS_LOG:-/dev/null}
dir=$(mktemp -d)
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

"$prog" --kiosk --regrow "$regrow" --wander --data "$data" --output "$dir/pictures" \
  >"$dir/out.txt" 2>"$dir/err.txt" &
PID=$!
wait_for_window lum 120 >/dev/null || fail "no window: $(cat "$dir/err.txt")"
start=$(date +%s)
shots=0 worst=100 worst_at= regrowths=0 since_regrowth=100 failures=0 most_rss=0
: >"$log"
size=$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9x]*\) pixels.*/\1/p')
echo "screen $size" | tee -a "$log"
# The program's processor time (user and system) in clock ticks, and its
# resident memory in kB.
ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
ticks_at_start=$(ticks)
report_regrowth() {
  local kb
  kb=$(rss)
  echo "least drawn after regrowth $regrowths: $since_regrowth% (resident $kb kB)" | tee -a "$log"
}
while elapsed=$(($(date +%s) - start)); [ "$elapsed" -lt $((minutes * 60)) ] ||
  { [ "$regrowths" -lt "$regrowths_wanted" ] && [ "$elapsed" -lt $((max_minutes * 60)) ]; }; do
  sleep "$every" # the soak samples the screen by the clock, as a visitor would
  kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$dir/err.txt")"
  import -window root -depth 8 "ppm:$dir/shot.ppm" 2>/dev/null || continue
  read -r width height cream _ < <("$imgstat" "$dir/shot.ppm" | tr '=' ' ' | awk '{print $1, $2, $4}')
  elapsed=$(($(date +%s) - start))
  drawn=$(awk -v w="$width" -v h="$height" -v c="$cream" 'BEGIN { printf "%.2f", 100 * (w * h - c) / (w * h) }')
  now=$(grep -c '^regrowth ' "$dir/out.txt")
  if [ "$now" != "$regrowths" ]; then
    [ "$regrowths" = 0 ] || report_regrowth
    regrowths=$now since_regrowth=100
  fi
  shots=$((shots + 1))
  kb=$(rss)
  [ "$kb" -gt "$most_rss" ] && most_rss=$kb
  echo "$elapsed s: $drawn% drawn (regrowths $regrowths)" | tee -a "$log"
  [ "$elapsed" -lt "$settle" ] && continue
  awk -v d="$drawn" -v s="$since_regrowth" 'BEGIN { exit !(d < s) }' && since_regrowth=$drawn
  if awk -v d="$drawn" -v w="$worst" 'BEGIN { exit !(d < w) }'; then worst=$drawn worst_at=$elapsed; fi
  if awk -v d="$drawn" -v l="$least" 'BEGIN { exit !(d < l) }'; then
    cp "$dir/shot.ppm" "${log%.*}-empty-$elapsed.ppm" 2>/dev/null
    failures=$((failures + 1))
  fi
done
[ "$regrowths" = 0 ] || report_regrowth
seconds=$(($(date +%s) - start))
cpu=$(awk -v t="$(($(ticks) - ticks_at_start))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "%.1f", 100 * t / hz / s }')
kill -TERM "$PID"
wait_for_exit "$PID" 30
echo "screens soak at $size: $shots pictures in $((seconds / 60)) min, $regrowths regrowths, least drawn $worst% at $worst_at s; $failures below $least%; processor $cpu% of a core, resident memory at most $most_rss kB" | tee -a "$log"
[ "$STATUS" = 0 ] || fail "the kiosk ended with $STATUS on SIGTERM"
[ "$failures" = 0 ] || fail "$failures pictures had less than $least% of their pixels drawn"
[ "$regrowths" -ge "$regrowths_wanted" ] || fail "only $regrowths regrowths, not $regrowths_wanted"
