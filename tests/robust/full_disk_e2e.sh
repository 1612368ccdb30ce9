#!/usr/bin/env bash
# A full disk, for real: the output folder (--output) is a tmpfs of 64 KB,
# mounted in a mount namespace of the program's own (this needs user
# namespaces; without them the test says so and ends with status 77, which
# CTest reports as skipped rather than passed). g, p and v
# each say "No space left on device" with the file's name, leave no partial
# grab or poster, and the program draws on; a film that the full disk cut
# short is either readable by ffprobe or gone. After a film that ended by
# itself, v first says that it ended, and only the next v starts a new one.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
command -v ffprobe >/dev/null || fail "ffprobe is not installed (make deps installs ffmpeg)"
if ! unshare -rm true 2>/dev/null; then
  echo "full disk e2e: not run (no user namespaces here for a small file system)"
  exit 77
fi
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
mkdir "$dir/out"
full="No space left on device"
FRAMES=$dir/frame-count
# The folder's files are listed from inside the namespace, where the tmpfs is.
unshare -rm sh -c "mount -t tmpfs -o size=64k tmpfs '$dir/out' &&
  cd '$dir' && WORDSNAKE_FRAME_FILE='$FRAMES' exec '$WS_BUILD_DIR/app/wordsnake' --output '$dir/out' >out.txt 2>err.txt" &
PID=$!
WIN=$(wait_for_window lum) || fail "no window: $(cat "$dir/err.txt")"
wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN")"
xdotool mousemove 512 384
wait_frames 25
ns() { nsenter -t "$PID" -U -m --preserve-credentials sh -c "$1"; }
listing() { ns "ls -A '$dir/out'"; }

# said N REGEX: standard error holds N lines, the last matching REGEX.
said() {
  local line
  lines_at_least() {
    kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$dir/err.txt")"
    [ "$(wc -l <"$dir/err.txt")" -ge "$1" ]
  }
  poll_until 60 lines_at_least "$1" || true # said below, with the lines there are
  line=$(sed -n "$1p" "$dir/err.txt")
  [[ $line =~ $2 ]] || fail "line $1 of standard error: '$line', not /$2/ ($(cat "$dir/err.txt"))"
}

xdotool key g
said 1 "^can't write screen-0000\.tif: $full \(errno 28\)$"
settle
[ -z "$(listing)" ] || fail "g left $(listing)"
echo "g: $(sed -n 1p "$dir/err.txt")"

xdotool key p
said 2 "^can't write poster-0000\.tif: $full \(errno 28\)$"
settle
[ -z "$(listing)" ] || fail "p left $(listing)"
grep -q saved "$dir/out.txt" && fail "a grab or poster was said to be saved"
echo "p: $(sed -n 2p "$dir/err.txt")"

# v: ffmpeg meets the full disk and ends by itself, or, when it goes on
# taking frames, v ends the film; either way the reason is said.
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0000\.mp4: recording$' 60 >/dev/null ||
  fail "v did not start a film: $(cat "$dir/err.txt")"
for _ in $(seq 200); do
  [ "$(wc -l <"$dir/err.txt")" -ge 3 ] && break
  wait_frames 1
done
alone=1
if [ "$(wc -l <"$dir/err.txt")" -lt 3 ]; then
  alone=0
  xdotool key v
fi
said 3 "^recording screen-0000\.mp4 stopped after [0-9]+ frames: $full; (what it holds is kept|the unfinished film is removed)"
echo "v: $(sed -n 3p "$dir/err.txt")"
settle
if ns "[ -e '$dir/out/screen-0000.mp4' ]"; then
  ns "ffprobe -v error -show_entries format=duration '$dir/out/screen-0000.mp4'" >/dev/null ||
    fail "the film cut short is left, and ffprobe can't read it"
  grep -q "the unfinished film is removed" "$dir/err.txt" && fail "the film said to be removed is there"
else
  grep -q "the unfinished film is removed" "$dir/err.txt" || fail "the film is gone without a word"
fi
if [ "$alone" = 1 ]; then
  # The film ended by itself: the next v says so and starts nothing; the one
  # after starts a new film.
  xdotool key v
  said 4 "^screen-0000\.mp4 ended by itself after [0-9]+ frames: $full; v again starts a new film$"
  settle
  grep -c ': recording$' "$dir/out.txt" | grep -qx 1 || fail "the v after the end started a film"
  xdotool key v
  wait_for_line "$dir/out.txt" '^screen-0001\.mp4: recording$' 60 >/dev/null ||
    fail "the second v did not start a film: $(cat "$dir/err.txt")"
  echo "v after a film that ended by itself: $(sed -n 4p "$dir/err.txt")"
fi
wait_frames 25
kill -0 "$PID" 2>/dev/null || fail "the program ended"
end_with_escape "full disk"
PID=
echo "full disk e2e: passed (the film ended $([ "$alone" = 1 ] && echo by itself || echo at v))"
