#!/usr/bin/env bash
# The installation's screen over a long run: the program as the service runs
# it (kiosk mode, regrowth, wander), nobody at the pointer, and a picture of
# the screen every SCREENS_EVERY seconds for SCREENS_MINUTES minutes. After
# the first SCREENS_SETTLE seconds no picture may have less than
# SCREENS_LEAST percent of its pixels drawn (not the cream background): the
# screen never stands empty, not even after a regrowth. Prints each picture's
# share, the least after each regrowth, and a summary; the figures also go to
# SCREENS_LOG.
#   screens_soak.sh PROGRAM DATA_DIR IMGSTAT   (with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1 data=$2 imgstat=$3
minutes=${SCREENS_MINUTES:-10}
every=${SCREENS_EVERY:-5}
settle=${SCREENS_SETTLE:-10}
least=${SCREENS_LEAST:-1}
regrow=${SCREENS_REGROW:-1}
log=${SCREENS_LOG:-/dev/null}
dir=$(mktemp -d)
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

"$prog" --kiosk --regrow "$regrow" --wander --data "$data" --output "$dir/pictures" \
  >"$dir/out.txt" 2>"$dir/err.txt" &
PID=$!
wait_for_window lum 120 >/dev/null || fail "no window: $(cat "$dir/err.txt")"
start=$(date +%s)
shots=0 worst=100 worst_at= regrowths=0 since_regrowth=100 failures=0
: >"$log"
while [ $(($(date +%s) - start)) -lt $((minutes * 60)) ]; do
  sleep "$every" # the soak samples the screen by the clock, as a visitor would
  kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$dir/err.txt")"
  import -window root -depth 8 "ppm:$dir/shot.ppm" 2>/dev/null || continue
  read -r width height cream _ < <("$imgstat" "$dir/shot.ppm" | tr '=' ' ' | awk '{print $1, $2, $4}')
  elapsed=$(($(date +%s) - start))
  drawn=$(awk -v w="$width" -v h="$height" -v c="$cream" 'BEGIN { printf "%.2f", 100 * (w * h - c) / (w * h) }')
  now=$(grep -c '^regrowth ' "$dir/out.txt")
  if [ "$now" != "$regrowths" ]; then
    [ "$regrowths" = 0 ] || echo "least drawn after regrowth $regrowths: $since_regrowth%"
    regrowths=$now since_regrowth=100
  fi
  shots=$((shots + 1))
  echo "$elapsed s: $drawn% drawn (regrowths $regrowths)" | tee -a "$log"
  [ "$elapsed" -lt "$settle" ] && continue
  awk -v d="$drawn" -v s="$since_regrowth" 'BEGIN { exit !(d < s) }' && since_regrowth=$drawn
  if awk -v d="$drawn" -v w="$worst" 'BEGIN { exit !(d < w) }'; then worst=$drawn worst_at=$elapsed; fi
  if awk -v d="$drawn" -v l="$least" 'BEGIN { exit !(d < l) }'; then
    cp "$dir/shot.ppm" "${log%.*}-empty-$elapsed.ppm" 2>/dev/null
    failures=$((failures + 1))
  fi
done
[ "$regrowths" = 0 ] || echo "least drawn after regrowth $regrowths: $since_regrowth%"
kill -TERM "$PID"
wait_for_exit "$PID" 30
echo "screens soak: $shots pictures in $minutes min, $regrowths regrowths, least drawn $worst% at $worst_at s; $failures below $least%"
[ "$STATUS" = 0 ] || fail "the kiosk ended with $STATUS on SIGTERM"
[ "$failures" = 0 ] || fail "$failures pictures had less than $least% of their pixels drawn"
