#!/usr/bin/env bash
# The tree of the real WordNet dictionary completes: its chance of a division
# falls below what any draw can pass at 9,390 words, long before the registry
# is full, and the program says so once. In installation mode a new tree
# grows after it (WORDSNAKE_REGROW=0.01: 0.6 s and the fade; how the wait
# follows the clock for any minutes, the unit tests of the tree's cycle
# show, and app_complete_e2e regrows small trees). The view is
# taken to the lower-left corner, where the tree lies mostly outside the
# window (as it does by default), so that a software renderer keeps the pace
# of a real screen. Also: a start word that WordNet does not know says which
# term it shows.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
"$WS_BUILD_DIR/tools/mkdict" --quiet --wordnet "${WS_WORDNET:-/usr/share/wordnet}" --keep-fitting \
  --out "$dir" >/dev/null || fail "mkdict could not build WordNet's dictionary"
cp "$WS_FONT" "$dir/SCALS___.PFB"

WORDSNAKE_START=zzzqqq start_program "$dir"
wait_for_line "$dir/out.txt" '^start word' 60 >/dev/null || fail "nothing said of zzzqqq"
grep -qx 'start word "zzzqqq": showing "z"' "$dir/out.txt" || fail "said: $(cat "$dir/out.txt")"
end_with_escape zzzqqq
rm -f "$dir/out.txt"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
WORDSNAKE_REGROW=0.01 start_program "$dir"
# The pointer takes over where the view is; back and forth across the window
# it brings the view to itself.
for i in $(seq 12); do xdotool mousemove 1000 20; xdotool mousemove 10 760; done
xdotool mousemove 2 766
# Words are picked in the idle steps, one a frame: the tree completes within
# 7 minutes of the program's pace (10,500 frames), however long a busy
# machine takes to draw them.
nudge=0
until line=$(grep -m 1 -E '^(tree complete|word registry full)' "$dir/out.txt"); do
  [ "$(frames)" -lt 10500 ] || fail "not complete after $(frames) frames: $(cat "$dir/out.txt")"
  # A pointer that rests for 20 s would hand the view to the glide: a nudge
  # every ten frames.
  nudge=$(( 1 - nudge )); xdotool mousemove $(( 2 + nudge )) 766
  wait_frames 10
done
completed=$(now_ms)
echo "WordNet: $line"
# Mostly the chance runs out first; now and then (on a slow machine, where
# rings grow over more frames) a ring still under way fills the registry.
if [[ $line =~ ^tree\ complete:\ ([0-9]+)\ words\ after\ [0-9]+:[0-5][0-9]$ ]]; then
  words=${BASH_REMATCH[1]}
  [ "$words" -ge 9390 ] && [ "$words" -lt 9999 ] || fail "$words words"
else
  [[ $line =~ ^word\ registry\ full:\ 9999\ words\ after\ [0-9]+:[0-5][0-9]$ ]] || fail "not complete: $line"
fi
wait_for_line "$dir/out.txt" '^regrowth 1: a new tree from "Definition"$' 300 >/dev/null ||
  fail "no regrowth within 300 s of completion: $(cat "$dir/out.txt")"
# The regrow time is the clock's: never sooner than the minutes given (a
# busy machine can only make it later; the fade of three seconds after them
# leaves room for the frames this test takes to see the completion).
gap=$(( $(now_ms) - completed ))
echo "WordNet: regrowth 1 came $gap ms after completion"
[ "$gap" -ge 600 ] || fail "regrowth $gap ms after completion, before 0.6 s"
[ "$(grep -cE '^(tree complete|word registry full)' "$dir/out.txt")" = 1 ] || fail "completion told more than once"
end_with_escape
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "app wordnet e2e: 2 passed, 0 failed"
