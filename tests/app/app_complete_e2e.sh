#!/usr/bin/env bash
# Trees that can no longer grow, their registry far from full, are told as
# complete: small dictionaries whose trees finish within seconds, once because
# every text has divided and once because the rings reach the depth limit.
# The word counts follow from the dictionaries. In installation mode the
# complete tree winds down and a new one grows; wandering, each new tree grows
# from a word of the last.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
tmp=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$tmp"' EXIT

# ring WORD...: 1000 words, the given ones again and again.
ring() { local -a w=("$@"); for i in $(seq 0 999); do printf '%s ' "${w[i % $#]}"; done; }

# Every ring holds alpha, beta and gamma: once each has divided (1000 words
# each, after the first ring's 1000) no text is left to divide.
printf 'definition\t%s\nalpha\t%s\nbeta\t%s\ngamma\t%s\n' "$(ring alpha beta gamma)" \
  "$(ring alpha beta gamma)" "$(ring gamma alpha beta)" "$(ring beta gamma alpha)" >"$tmp/closed.tsv"
# Each ring's word leads one ring deeper: the fifth ring's words never divide.
for d in 1 2 3 4; do printf 'a%d\t%s\n' $d "$(ring a$((d + 1)))"; done >"$tmp/deep.tsv"
printf 'definition\t%s\n' "$(ring a1)" >>"$tmp/deep.tsv"

elapsed() { echo $(( $(date +%s%N) / 1000000 - $1 )); }

for row in "closed 4000" "deep 5000"; do
  set -- $row
  dir=$(make_workdir "$tmp/$1.tsv")
  start_program "$dir"
  line=$(wait_for_line "$dir/out.txt" '^(tree complete|word registry full)' 300) ||
    fail "$1: the tree is not complete after 300 s: $(cat "$dir/out.txt")"
  echo "$1: $line"
  [[ $line =~ ^tree\ complete:\ $2\ words\ after\ [0-9]+:[0-5][0-9]$ ]] || fail "$1: not $2 words"
  # By default that is all: the tree stays, the line comes once, however many
  # frames follow (two seconds' worth here).
  wait_frames 50
  [ "$(grep -c 'complete' "$dir/out.txt")" = 1 ] || fail "$1: told more than once"
  grep -q regrowth "$dir/out.txt" && fail "$1: a new tree grew without installation mode"
  end_with_escape "$1"
  [ ! -s "$dir/err.txt" ] || fail "$1: stderr: $(cat "$dir/err.txt")"
  rm -rf "$dir"
done

# Installation mode: 3 s after the tree is complete it winds down (3 s) and
# a new one grows from the start word, complete again with as many words.
# The regrow time is the clock's, so the clock measures it here: never
# sooner than 3 s and the fade (a busy machine can only make it later; how
# exactly it follows the clock, the unit tests of the tree's cycle show).
dir=$(make_workdir "$tmp/closed.tsv")
WORDSNAKE_REGROW=0.05 start_program "$dir"
wait_for_line "$dir/out.txt" '^tree complete' 300 >/dev/null || fail "installation: not complete"
t0=$(date +%s%N); t0=$(( t0 / 1000000 ))
wait_for_line "$dir/out.txt" '^regrowth 1: a new tree from "Definition"$' 300 >/dev/null ||
  fail "installation: no regrowth 300 s after completion: $(cat "$dir/out.txt")"
gap=$(elapsed "$t0")
echo "installation: regrowth ${gap} ms after completion"
[ "$gap" -ge 5000 ] || fail "the new tree came $gap ms after completion, before 3 s + the fade"
wait_for_line "$dir/out.txt" '^regrowth 2:' 300 >/dev/null || fail "installation: no second regrowth"
[ "$(grep -c '^tree complete: 4000 words' "$dir/out.txt")" -ge 2 ] ||
  fail "installation: the new tree did not complete as the first: $(cat "$dir/out.txt")"
end_with_escape installation
[ ! -s "$dir/err.txt" ] || fail "installation: stderr: $(cat "$dir/err.txt")"

# Wandering: each new tree grows from one of alpha, beta and gamma (the words
# with a definition of their own and more than three letters), never the
# last start again; the start word itself does not divide, so a wandering
# tree has 3000 words.
rm -f "$dir/out.txt"
WORDSNAKE_REGROW=0.02 WORDSNAKE_WANDER=1 start_program "$dir"
wait_for_line "$dir/out.txt" '^regrowth 5:' 600 >/dev/null ||
  fail "wander: not five regrowths in 600 s: $(cat "$dir/out.txt")"
starts=$(sed -n 's/^regrowth [0-9]*: a new tree from "\(.*\)"$/\1/p' "$dir/out.txt")
echo "wander: start words" $starts
last=definition
for s in $starts; do
  case $s in alpha | beta | gamma) ;; *) fail "wander: a tree from \"$s\"" ;; esac
  [ "$s" != "$last" ] || fail "wander: \"$s\" twice in a row"
  last=$s
done
grep -A1 '^regrowth' "$dir/out.txt" | grep '^tree complete' | grep -qv ' 3000 words' &&
  fail "wander: a wandering tree that is not 3000 words: $(cat "$dir/out.txt")"
end_with_escape wander
[ ! -s "$dir/err.txt" ] || fail "wander: stderr: $(cat "$dir/err.txt")"
rm -rf "$dir"
echo "app complete e2e: 4 passed, 0 failed"
