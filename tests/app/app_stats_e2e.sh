#!/usr/bin/env bash
# --stats: as the program ends (Escape, or SIGTERM in kiosk mode), one line
# of figures on standard output, frames drawn and the tree's steps, which
# agree with the frame file's count; one frame a step, or with display motion
# the display's rate and still 25 steps a second; without it, no such line.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
pattern='^frames: ([0-9]+) drawn in ([0-9]+\.[0-9]) s \(([0-9]+\.[0-9])/s\), steps: ([0-9]+) \(([0-9]+\.[0-9])/s\)$'

# check_stats CASE: the last line of out.txt is the figures, and they hold.
check_stats() {
  local line
  line=$(tail -n 1 "$dir/out.txt")
  [[ $line =~ $pattern ]] || fail "$1: the last line is '$line'"
  local drawn=${BASH_REMATCH[1]} seconds=${BASH_REMATCH[2]} rate=${BASH_REMATCH[3]}
  local steps=${BASH_REMATCH[4]} counted
  counted=$(frames)
  # The frame file counts every frame drawn; so does the line.
  [ "$drawn" = "$counted" ] || fail "$1: $drawn frames said, the frame file counted $counted"
  # One picture a step, as the program always drew: apart from the window
  # system's own redraws (the window mapped, resized) and the wind-down's
  # steps, a few at most, the two agree.
  (( steps >= drawn - 4 && steps <= drawn + 6 )) || fail "$1: $steps steps for $drawn frames"
  # The seconds are shown to a tenth: the rate times them is the count to
  # within a twentieth of a second's frames.
  awk -v d="$drawn" -v s="$seconds" -v r="$rate" \
    'BEGIN { x = r * s - d; exit !(s > 0 && x * x <= (r * 0.05 + 1) ^ 2) }' ||
    fail "$1: $drawn frames in $seconds s is not $rate a second"
}

WORDSNAKE_STATS=1 start_program "$dir"
wait_frame 30
end_with_escape "--stats"
check_stats "Escape"

# In kiosk mode, ended by SIGTERM: the option on the command line.
FRAMES=$dir/frame-count
rm -f "$FRAMES"
( cd "$dir" && exec "$WS_BUILD_DIR/app/wordsnake" --kiosk --stats --frame-file "$FRAMES" >out.txt 2>err.txt ) &
PID=$!
wait_for_window lum >/dev/null || fail "kiosk: no window: $(cat "$dir/err.txt")"
wait_frame 30
kill -TERM "$PID"
wait_for_exit "$PID" 60
[ "$STATUS" = 0 ] || fail "kiosk: status $STATUS after SIGTERM"
check_stats "SIGTERM"

# Display motion on the first ring: at least 55 frames a second under Xvfb
# (no refresh rate known: 60), while the tree keeps its 25 steps a second.
start_program "$dir" --motion display --stats
wait_frame 600
end_with_escape "--motion display"
line=$(tail -n 1 "$dir/out.txt")
[[ $line =~ $pattern ]] || fail "display motion: the last line is '$line'"
awk -v f="${BASH_REMATCH[3]}" -v s="${BASH_REMATCH[5]}" \
  'BEGIN { exit !(f >= 55 && s >= 24.7 && s <= 25.3) }' || fail "display motion: $line"

# Without --stats, no figures.
start_program "$dir"
wait_frame 5
end_with_escape "no --stats"
grep -q '^frames: ' "$dir/out.txt" && fail "figures without --stats: $(cat "$dir/out.txt")"
echo "app stats e2e: passed"
