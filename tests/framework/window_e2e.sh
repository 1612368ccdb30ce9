#!/usr/bin/env bash
# The program's window: full screen, titled "lum", Escape ends it with 0.
# Extra arguments, GLUT options among them, must change nothing.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$1
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'kill -9 $pid 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"

"$prog" -geometry 10x10+5+5 -display :4242 -iconic --what >out.txt 2>err.txt &
pid=$!
id=$(wait_for_window lum) || fail "no window named lum; stderr: $(cat err.txt)"
wait_for_size "$id" 1024x768 || fail "window is $(window_size "$id"), not full screen"
press Escape
wait_for_exit "$pid" 60; status=$STATUS
[ "$status" = 0 ] || fail "exit status $status after Escape; stderr: $(cat err.txt)"
echo "window e2e: 1 passed, 0 failed"
