#!/usr/bin/env bash
# The installation's screen over a long run: the program as the service runs
# it (kiosk mode, regrowth, wander), nobody at the pointer, and a picture of
# the screen every SCREENS_EVERY seconds for SCREENS_MINUTES minutes. After
# the first SCREENS_SETTLE seconds no picture may have less than
# SCREENS_LEAST percent of its pixels drawn (not the cream background), nor
# any after the first SCREENS_SETTLE seconds of each new tree; and the tree's
# middle (--frame-middle) is on the screen in every one: the screen never
# stands empty, not even after a regrowth. The run goes on past
# SCREENS_MINUTES until SCREENS_REGROWTHS new trees have grown (at most
# SCREENS_MAX_MINUTES), and fails with fewer. The screen's size is the X
# server's (tests/xrun.sh: XRUN_SCREEN). Prints each picture's share and the
# place of the tree's middle, the least drawn of each tree after its first
# SCREENS_SETTLE seconds, the trees passed over as too small, the farthest
# the middle went from the screen's middle, the program's processor share and
# resident memory, and a summary; the figures also go to SCREENS_LOG.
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

# Each line the program prints, with the time it came (a tree's age).
"$prog" --kiosk --regrow "$regrow" --wander --data "$data" --output "$dir/pictures" \
  --frame-file "$dir/frames" --frame-middle \
  > >(while IFS= read -r line; do printf '%s %s\n' "$(date +%s)" "$line"; done >"$dir/out.txt") \
  2>"$dir/err.txt" &
PID=$!
wait_for_window lum 120 >/dev/null || fail "no window: $(cat "$dir/err.txt")"
start=$(date +%s)
shots=0 worst=100 worst_at= regrowths=0 since_regrowth=100 failures=0 most_rss=0
tree_at=$start farthest=0 farthest_at= off_screen=0 young_worst=100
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
  local tree="regrowth $regrowths"
  [ "$regrowths" = 0 ] && tree="the first tree"
  echo "least drawn after $tree, after its first $settle s: $since_regrowth% (resident $kb kB)" | tee -a "$log"
}
while elapsed=$(($(date +%s) - start)); [ "$elapsed" -lt $((minutes * 60)) ] ||
  { [ "$regrowths" -lt "$regrowths_wanted" ] && [ "$elapsed" -lt $((max_minutes * 60)) ]; }; do
  sleep "$every" # the soak samples the screen by the clock, as a visitor would
  kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$dir/err.txt")"
  import -window root -depth 8 "ppm:$dir/shot.ppm" 2>/dev/null || continue
  read -r width height cream _ < <("$imgstat" "$dir/shot.ppm" | tr '=' ' ' | awk '{print $1, $2, $4}')
  elapsed=$(($(date +%s) - start))
  drawn=$(awk -v w="$width" -v h="$height" -v c="$cream" 'BEGIN { printf "%.2f", 100 * (w * h - c) / (w * h) }')
  now=$(grep -c '^[0-9]* regrowth ' "$dir/out.txt")
  if [ "$now" != "$regrowths" ]; then
    report_regrowth
    regrowths=$now since_regrowth=100
    tree_at=$(grep '^[0-9]* regrowth ' "$dir/out.txt" | tail -n 1 | cut -d' ' -f1)
  fi
  shots=$((shots + 1))
  kb=$(rss)
  [ "$kb" -gt "$most_rss" ] && most_rss=$kb
  # The tree's middle in the frame drawn last, as a share of the screen
  # from its middle (the larger of across and up); past 0.5 it is off.
  read -r mx my < <(sed -n 's/^middle\t\([^\t]*\)\t\(.*\)/\1 \2/p' "$dir/frames")
  off=$(awk -v x="${mx:-behind}" -v y="${my:-0}" -v w="$width" -v h="$height" 'BEGIN {
    if (x !~ /^-?[0-9.]+$/) { print 9; exit }
    a = x / w - 0.5; b = y / h - 0.5; if (a < 0) a = -a; if (b < 0) b = -b
    printf "%.3f", (a > b ? a : b) }')
  age=$(($(date +%s) - tree_at))
  echo "$elapsed s: $drawn% drawn (regrowths $regrowths, the tree $age s old), its middle at ${mx:-?} ${my:-?} ($off out)" | tee -a "$log"
  if awk -v o="$off" -v f="$farthest" 'BEGIN { exit !(o > f) }'; then farthest=$off farthest_at=$elapsed; fi
  if awk -v o="$off" 'BEGIN { exit !(o > 0.5) }'; then
    off_screen=$((off_screen + 1))
    cp "$dir/shot.ppm" "${log%.*}-off-$elapsed.ppm" 2>/dev/null
  fi
  [ "$elapsed" -lt "$settle" ] && continue
  if [ "$age" -lt "$settle" ]; then
    awk -v d="$drawn" -v w="$young_worst" 'BEGIN { exit !(d < w) }' && young_worst=$drawn
    continue
  fi
  awk -v d="$drawn" -v s="$since_regrowth" 'BEGIN { exit !(d < s) }' && since_regrowth=$drawn
  if awk -v d="$drawn" -v w="$worst" 'BEGIN { exit !(d < w) }'; then worst=$drawn worst_at=$elapsed; fi
  if awk -v d="$drawn" -v l="$least" 'BEGIN { exit !(d < l) }'; then
    cp "$dir/shot.ppm" "${log%.*}-empty-$elapsed.ppm" 2>/dev/null
    failures=$((failures + 1))
  fi
done
report_regrowth
seconds=$(($(date +%s) - start))
cpu=$(awk -v t="$(($(ticks) - ticks_at_start))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "%.1f", 100 * t / hz / s }')
kill -TERM "$PID"
wait_for_exit "$PID" 30
passed=$(grep -c 'is too small for the screen' "$dir/out.txt")
grep 'regrowth \|too small' "$dir/out.txt" | tee -a "$log"
echo "screens soak at $size: $shots pictures in $((seconds / 60)) min, $regrowths regrowths, $passed trees passed over as too small; least drawn $worst% at $worst_at s after the first $settle s of each tree ($young_worst% within them); $failures below $least%; the tree's middle at most $farthest of the screen from its middle (at $farthest_at s), off the screen in $off_screen; processor $cpu% of a core, resident memory at most $most_rss kB" | tee -a "$log"
[ "$STATUS" = 0 ] || fail "the kiosk ended with $STATUS on SIGTERM"
[ "$failures" = 0 ] || fail "$failures pictures had less than $least% of their pixels drawn"
[ "$off_screen" = 0 ] || fail "the tree's middle was off the screen in $off_screen pictures"
[ "$regrowths" -ge "$regrowths_wanted" ] || fail "only $regrowths regrowths, not $regrowths_wanted"
