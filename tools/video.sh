#!/usr/bin/env bash
# Films the program without a display: runs it under Xvfb in a folder of its
# own (beside links to the dictionary files and the font), the pointer at
# VIDEO_POINTER ("560 420", where make snapshot points: at the window's centre
# the first ring of the full dictionary surrounds the eye and the film shows
# little but the background), presses "v" and again after SECONDS, ends it
# with Escape, and keeps the film as OUT.mp4. From the film, animation.sh
# then makes a short looping animated WebP, OUT.webp, of about ANIM_SECONDS
# (10), small enough for the top of the README.
#   video.sh PROGRAM RUNDIR WORKDIR OUT.mp4 [SECONDS]
set -eu
prog=$1 rundir=$2 workdir=$3 out=$4 seconds=${5:-60}

# wait_for_line FILE REGEX TIMEOUT_S
wait_for_line() {
  for _ in $(seq $(($3 * 10))); do
    grep -qE "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

. "$(dirname "$0")/headless_program.sh"

inner() {
  cd "$workdir"
  start_program "$prog" out.txt err.txt
  xdotool mousemove ${VIDEO_POINTER:-560 420}
  sleep 0.5
  xdotool key v
  wait_for_line out.txt '^screen-[0-9]+\.mp4: recording$' 10 ||
    { echo "video: the recording did not start: $(cat err.txt)" >&2; exit 1; }
  sleep "$seconds"
  xdotool key v
  wait_for_line out.txt '^screen-[0-9]+\.mp4: [0-9]+ frames$' 120 ||
    { echo "video: the film was not closed: $(cat err.txt)" >&2; exit 1; }
  end_program
  sed -nE 's/^(screen-[0-9]+\.mp4): [0-9]+ frames$/\1/p' out.txt | tail -n 1
}

inner_when_headless

command -v ffmpeg >/dev/null || { echo "video: ffmpeg is not installed (make deps)" >&2; exit 1; }
rundir=$(realpath "$rundir")
mkdir -p "$workdir"
workdir=$(realpath "$workdir")
rm -f "$workdir"/screen-*.mp4 "$workdir"/screen-*.mp4.log
for f in index.def data.def SCALS___.PFB; do
  ln -sf "$rundir/$f" "$workdir/$f"
done
out=$(realpath -m "$out")
film=$(headless_run "$0" "$prog" "$rundir" "$workdir" "$out" "$seconds")
[ -n "$film" ] && [ -s "$workdir/$film" ] || { echo "video: no film was made" >&2; exit 1; }
mv "$workdir/$film" "$out"
frames=$(grep -E "^$film: [0-9]+ frames$" "$workdir/out.txt" | cut -d' ' -f2)
echo "video: $out ($frames frames, $(du -k "$out" | cut -f1) kB)"

# The animation beside it.
echo "video: $("$(dirname "$0")/animation.sh" "$out" "${out%.mp4}.webp")"
