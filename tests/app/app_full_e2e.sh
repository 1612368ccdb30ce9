#!/usr/bin/env bash
# A dictionary whose rings fill the word registry within seconds: the
# program goes on running, drawing and answering keys.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
tsv=$(mktemp)
words=$(seq 0 3999 | sed 's/^/x/' | tr '\n' ' ')
# Every xN is looked up as "x" by truncation, so each ring has 4000 words.
printf 'definition\t%s\nx\t%s\n' "$words" "$words" >"$tsv"
dir=$(make_workdir "$tsv")
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir" "$tsv"' EXIT

start_program "$dir"
xdotool mousemove 512 384
sleep 12
grab "$dir" screen-0000.tif
grab "$dir" screen-0001.tif
kill -0 "$PID" || fail "the program ended"
[ "$(stat_of "$dir/screen-0001.tif" cream)" -gt 100000 ] || fail "the grab shows no background"
xdotool key Escape
wait_for_exit "$PID" 10; status=$STATUS
[ "$status" = 0 ] || fail "exit status $status after Escape"
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "app full e2e: 1 passed, 0 failed"
