#!/usr/bin/env bash
# Posters as a user makes them: `p` writes poster-0000.tif at four times the
# window (the default) and says so, the next `p` poster-0001.tif at the same
# moment of the animation; a folder that can't be written is reported and
# the program goes on; a bad WORDSNAKE_POSTER ends the program before it
# loads anything.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
prog=$WS_BUILD_DIR/app/wordsnake

# Bad scales: status 1 and a message naming the variable, before the
# dictionary loads (nothing on stdout) and so before the window opens.
for value in 0 -1 17 100000 abc '' 4.5 ' 4' 99999999999999999999; do
  status=0
  ( cd "$dir" && WORDSNAKE_POSTER="$value" timeout 20 "$prog" >bad.out 2>bad.err ) || status=$?
  [ "$status" = 1 ] || fail "WORDSNAKE_POSTER='$value': status $status"
  grep -q '^WORDSNAKE_POSTER ' "$dir/bad.err" || fail "WORDSNAKE_POSTER='$value': stderr $(cat "$dir/bad.err")"
  [ ! -s "$dir/bad.out" ] || fail "WORDSNAKE_POSTER='$value': it loaded first: $(cat "$dir/bad.out")"
done

for value in Smooth sharp 'smooth '; do
  status=0
  ( cd "$dir" && WORDSNAKE_TEXT="$value" timeout 20 "$prog" >bad.out 2>bad.err ) || status=$?
  [ "$status" = 1 ] || fail "WORDSNAKE_TEXT='$value': status $status"
  grep -q '^WORDSNAKE_TEXT ' "$dir/bad.err" || fail "WORDSNAKE_TEXT='$value': stderr $(cat "$dir/bad.err")"
  [ ! -s "$dir/bad.out" ] || fail "WORDSNAKE_TEXT='$value': it loaded first"
done

start_program "$dir"
xdotool mousemove 512 384
wait_frames 25
xdotool key p
wait_for_line "$dir/out.txt" '^poster-0000\.tif: saved$' 120 >/dev/null || fail "no poster saved: $(cat "$dir/err.txt")"
read -r w h rest <<<"$("$WS_BUILD_DIR/tests/app/imgstat" "$dir/poster-0000.tif")"
[ "$w x $h" = "4096 x 3072" ] || fail "poster is $w x $h"
[ "$(stat -c %s "$dir/poster-0000.tif")" = $((768 + 4096 * 3072 * 3)) ] || fail "poster file size"
blue=$(stat_of "$dir/poster-0000.tif" blue)
[ "$blue" -gt 8000 ] || fail "no ring-coloured text in the poster ($blue blue pixels)"
xdotool key p
wait_for_line "$dir/out.txt" '^poster-0001\.tif: saved$' 120 >/dev/null || fail "no second poster"
# The program goes on after its posters.
grab "$dir" screen-0000.tif
end_with_escape "after posters"
PID=
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"

# A folder that can't be written, not even by root: the working directory
# /proc, with the data files from the work folder.
FRAMES=$dir/frame-count
( cd /proc && WORDSNAKE_DATA_DIR="$dir" WORDSNAKE_POSTER=1 WORDSNAKE_FRAME_FILE=$FRAMES exec "$prog" \
  >"$dir/out2.txt" 2>"$dir/err2.txt" ) &
PID=$!
wait_for_window lum >/dev/null || fail "no window in /proc"
wait_frames 25
xdotool mousemove 512 384 key p
wait_for_line "$dir/err2.txt" "^can't write poster-0000\.tif: " 60 >/dev/null ||
  fail "no report of the unwritable folder: $(cat "$dir/err2.txt")"
wait_frames 25 # the program goes on drawing
end_with_escape "after the failed poster"
PID=
echo "poster e2e: passed"
