#!/usr/bin/env bash
# The program started on Webster's dictionary (built by
# dictd_packages_build.sh) shows its rings of text.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
built="$WS_BUILD_DIR/tests/dictd/run/gcide"
[ -s "$built/index.def" ] || fail "no dictionary in $built"
# The program runs in a folder of its own (its grab and frame count there),
# the built dictionary linked in: the folder the other tests read stays as
# it was built.
dir=$(mktemp -d)
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
for f in index.def data.def SCALS___.PFB; do ln -s "$built/$f" "$dir/$f"; done

start_program "$dir"
xdotool mousemove 512 384
wait_frames 75
grab "$dir" screen-0000.tif
cream=$(stat_of "$dir/screen-0000.tif" cream)
blue=$(stat_of "$dir/screen-0000.tif" blue)
[ "$cream" -gt 500000 ] || fail "background is not cream ($cream cream pixels)"
[ "$blue" -gt 500 ] || fail "no ring-coloured text ($blue blue pixels)"
end_with_escape
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
echo "dictd gcide app e2e: 1 passed, 0 failed"
