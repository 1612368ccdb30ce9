#!/usr/bin/env bash
# A dictionary whose rings fill the word registry within seconds: the
# program says so once, goes on running, drawing and answering keys, and
# keeps its pace (a film made then plays at the speed it was made). In
# installation mode (WORDSNAKE_REGROW) the full tree winds down and a new one
# grows, again and again.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
tsv=$(mktemp)
# Every ring has 4000 words: x0 to x99, then "x" again and again. Each is
# looked up as "x" (by truncation), and a text divides only once, so the
# tree grows through a hundred distinct words; single letters keep a frame
# of the full tree light enough to film at the program's pace.
words="$(seq 0 99 | sed 's/^/x/' | tr '\n' ' ')$(printf ' x%.0s' $(seq 101 4000))"
printf 'definition\t%s\nx\t%s\n' "$words" "$words" >"$tsv"
dir=$(make_workdir "$tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir" "$tsv"' EXIT

start_program "$dir"
# The pointer near the lower-left corner: most of the full tree lies outside
# the window, so that drawing it leaves time to spare on a software renderer.
xdotool mousemove 10 758
wait_for_line "$dir/out.txt" '^word registry full' 60 >/dev/null ||
  fail "no line about the full registry: $(cat "$dir/out.txt")"
grep -Eq '^word registry full: 9999 words after [0-9]+:[0-5][0-9]$' "$dir/out.txt" ||
  fail "the line reads: $(grep 'registry full' "$dir/out.txt")"
grab "$dir" screen-0000.tif
grab "$dir" screen-0001.tif
kill -0 "$PID" || fail "the program ended"
[ "$(stat_of "$dir/screen-0001.tif" cream)" -gt 100000 ] || fail "the grab shows no background"
grep -q '^screen-0001\.tif: saved$' "$dir/out.txt" || fail "g did not say what it saved"

# Four seconds of film at 25 frames a second: about 100 frames, not as many
# as the machine can draw.
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0000\.mp4: recording$' 10 >/dev/null || fail "no film started"
sleep 4
xdotool key v
line=$(wait_for_line "$dir/out.txt" '^screen-0000\.mp4: [0-9]+ frames$') || fail "the film did not end"
frames=$(probe "$dir/screen-0000.mp4" nb_read_frames)
echo "4 s filmed with a full registry: $frames frames (${line#*: })"
# A sanitizer build draws too slowly to keep 25 frames a second with the full
# tree; there only the other side counts: never faster than the pace.
least=85
nm "$WS_BUILD_DIR/app/wordsnake" | grep -q __asan_init && least=1
[ "$frames" -ge "$least" ] && [ "$frames" -le 115 ] ||
  fail "$frames frames in 4 s, not 100 ± 15 (at least $least here)"
[ "$(grep -c 'registry full' "$dir/out.txt")" = 1 ] || fail "the full registry was told more than once"

xdotool key Escape
wait_for_exit "$PID" 10; status=$STATUS
[ "$status" = 0 ] || fail "exit status $status after Escape"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# Installation mode: a full tree stays 3 s, fades, and a new one grows from
# the start word; each new tree fills the registry again.
rm -f "$dir/out.txt"
WORDSNAKE_REGROW=0.05 start_program "$dir"
xdotool mousemove 512 384
wait_for_line "$dir/out.txt" '^regrowth 2: a new tree from "Definition"$' 90 >/dev/null ||
  fail "not two regrowths in 90 s: $(cat "$dir/out.txt")"
[ "$(grep -c '^word registry full' "$dir/out.txt")" -ge 2 ] || fail "the new tree did not fill again"
xdotool key Escape
wait_for_exit "$PID" 10; status=$STATUS
[ "$status" = 0 ] || fail "exit status $status after Escape in installation mode"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "app full e2e: 3 passed, 0 failed"
