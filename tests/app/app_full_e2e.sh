#!/usr/bin/env bash
# A dictionary whose rings fill the word registry within seconds: the
# program says so once, goes on running, drawing and answering keys, and
# keeps its pace (never faster than 25 frames a second, so a film made then
# plays at the speed it was made; whether a machine keeps up with that pace
# is measured in bench/, frame_bench's full tree). In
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
wait_for_line "$dir/out.txt" '^word registry full' 300 >/dev/null ||
  fail "no line about the full registry: $(cat "$dir/out.txt")"
grep -Eq '^word registry full: 9999 words after [0-9]+:[0-5][0-9]$' "$dir/out.txt" ||
  fail "the line reads: $(grep 'registry full' "$dir/out.txt")"
grab "$dir" screen-0000.tif
grab "$dir" screen-0001.tif
kill -0 "$PID" || fail "the program ended"
[ "$(stat_of "$dir/screen-0001.tif" cream)" -gt 100000 ] || fail "the grab shows no background"
grep -q '^screen-0001\.tif: saved$' "$dir/out.txt" || fail "g did not say what it saved"

# A film of 100 frames: it holds every frame drawn meanwhile, and drawing
# them took at least the 4 s that 100 frames last at 25 a second (a program
# that lost its pace would draw them as fast as the machine can; a busy
# machine can only take longer).
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0000\.mp4: recording$' 60 >/dev/null || fail "no film started"
start_ms=$(( $(date +%s%N) / 1000000 ))
wait_frames 100
took_ms=$(( $(date +%s%N) / 1000000 - start_ms ))
xdotool key v
line=$(wait_for_line "$dir/out.txt" '^screen-0000\.mp4: [0-9]+ frames$' 60) || fail "the film did not end"
frames=$(probe "$dir/screen-0000.mp4" nb_read_frames)
echo "a film of 100 frames with a full registry: $frames frames (${line#*: }), drawn in $took_ms ms"
[ "$frames" -ge 100 ] || fail "the film holds $frames frames of the 100 drawn"
[ "$took_ms" -ge 3800 ] || fail "100 frames drawn in $took_ms ms: faster than 25 frames a second"
[ "$(grep -c 'registry full' "$dir/out.txt")" = 1 ] || fail "the full registry was told more than once"

end_with_escape
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# Installation mode: a full tree stays 3 s, fades, and a new one grows from
# the start word; each new tree fills the registry again.
rm -f "$dir/out.txt"
WORDSNAKE_REGROW=0.05 start_program "$dir"
xdotool mousemove 512 384
wait_for_line "$dir/out.txt" '^regrowth 2: a new tree from "Definition"$' 600 >/dev/null ||
  fail "not two regrowths in 600 s: $(cat "$dir/out.txt")"
[ "$(grep -c '^word registry full' "$dir/out.txt")" -ge 2 ] || fail "the new tree did not fill again"
end_with_escape "installation mode"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "app full e2e: 3 passed, 0 failed"
